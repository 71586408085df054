/*
 * Turns a size and an offset into a four-cornered polygon for physics, or into an error text when
 * the numbers cannot form one. Setting the size only stores it and marks the collider; the values
 * are checked when Describe is called.
 */
#include "physics/BoxCollider2D.h"
#include "templates/TypeRegistry.h"

#include <cmath>

namespace ov {

bool BoxCollider2D::Describe(ColliderGeometry& out, std::string& error) const {
    if (!std::isfinite(size_.x) || !std::isfinite(size_.y) || !std::isfinite(offset_.x) || !std::isfinite(offset_.y)) {
        error = "size or offset is not a finite number";
        return false;
    }
    if (!(size_.x > 0 && size_.y > 0)) {
        error = "size (" + std::to_string(size_.x) + ", " + std::to_string(size_.y) + ") must be above 0 on both axes";
        return false;
    }
    const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    out.kind = ColliderGeometry::Kind::Polygon;
    // Corners run counter-clockwise from the lower left (y up): size (2, 1) at offset (0, 0) gives
    // (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    out.points = {offset_ + Vec2(-hx, -hy), offset_ + Vec2(hx, -hy), offset_ + Vec2(hx, hy), offset_ + Vec2(-hx, hy)};
    return true;
}

void BoxCollider2D::SetSize(Vec2 value) {
    size_ = value;
    MarkChanged();
}

void BoxCollider2D::DeclareFields(TypeBuilder<BoxCollider2D>& t) {
    Collider::DeclareCommonFields(t);
    t.Field("size", &BoxCollider2D::size_);
}

OV_REGISTER_COMPONENT(BoxCollider2D, &BoxCollider2D::DeclareFields);

}  // namespace ov
