#include "physics/BoxCollider2D.h"
#include "templates/TypeRegistry.h"

#include <cmath>

namespace ov {

bool BoxCollider2D::Describe(ColliderGeometry& out, std::string& error) const {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        error = "size or offset is not a finite number";
        return false;
    }
    if (!(size.x > 0 && size.y > 0)) {
        error = "size (" + std::to_string(size.x) + ", " + std::to_string(size.y) + ") must be above 0 on both axes";
        return false;
    }
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    out.kind = ColliderGeometry::Kind::Polygon;
    out.points = {offset + Vec2(-hx, -hy), offset + Vec2(hx, -hy), offset + Vec2(hx, hy), offset + Vec2(-hx, hy)};
    return true;
}

bool BoxCollider2D::ShapeFieldsChanged() const { return !SameBits(size, builtSize_) || !SameBits(offset, builtOffset_); }

void BoxCollider2D::RememberShapeFields() {
    builtSize_ = size;
    builtOffset_ = offset;
}

OV_REGISTER_COMPONENT(BoxCollider2D, [](TypeBuilder<BoxCollider2D>& t) {
    Collider::DeclareCommonFields(t);
    t.Field("size", &BoxCollider2D::size);
});

}  // namespace ov
