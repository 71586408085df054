/*
 * Supplies the polygon form of a collider: corner points plus an offset go in, and Describe hands
 * back the shifted points or the reason it refused. Copies of the last remembered points and
 * offset let ShapeFieldsChanged spot edits.
 */
#include "physics/PolygonCollider2D.h"
#include "templates/TypeRegistry.h"

#include <cmath>

namespace ov {

bool PolygonCollider2D::Describe(ColliderGeometry& out, std::string& error) const {
    if (!std::isfinite(offset_.x) || !std::isfinite(offset_.y)) {
        error = "offset is not a finite number";
        return false;
    }
    if (points_.size() < 3) {
        error = "fewer than 3 points (" + std::to_string(points_.size()) + ")";
        return false;
    }
    out.kind = ColliderGeometry::Kind::Polygon;
    out.points.clear();
    // The offset is baked into each corner, so corner (0.5, 0.5) with offset (1, 0) goes out as
    // (1.5, 0.5).
    for (Vec2 p : points_) out.points.push_back(p + offset_);
    return true;
}

bool PolygonCollider2D::ShapeFieldsChanged() const {
    return !SameBits(points_, builtPoints_) || !SameBits(offset_, builtOffset_);
}

// Call this once the shape has been built from the current fields; until then ShapeFieldsChanged
// keeps comparing with the older values.
void PolygonCollider2D::RememberShapeFields() {
    builtPoints_ = points_;
    builtOffset_ = offset_;
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> value) {
    points_ = std::move(value);
    MarkChanged();
}

void PolygonCollider2D::DeclareFields(TypeBuilder<PolygonCollider2D>& t) {
    Collider::DeclareCommonFields(t);
    t.Field("points", &PolygonCollider2D::points_);
}

OV_REGISTER_COMPONENT(PolygonCollider2D, &PolygonCollider2D::DeclareFields);

}  // namespace ov
