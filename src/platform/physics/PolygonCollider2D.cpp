#include "physics/PolygonCollider2D.h"
#include "templates/TypeRegistry.h"

#include <cmath>

namespace ov {

bool PolygonCollider2D::Describe(ColliderGeometry& out, std::string& error) const {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        error = "offset is not a finite number";
        return false;
    }
    if (points.size() < 3) {
        error = "fewer than 3 points (" + std::to_string(points.size()) + ")";
        return false;
    }
    out.kind = ColliderGeometry::Kind::Polygon;
    out.points.clear();
    for (Vec2 p : points) out.points.push_back(p + offset);
    return true;
}

bool PolygonCollider2D::ShapeFieldsChanged() const {
    return !SameBits(points, builtPoints_) || !SameBits(offset, builtOffset_);
}

void PolygonCollider2D::RememberShapeFields() {
    builtPoints_ = points;
    builtOffset_ = offset;
}

OV_REGISTER_COMPONENT(PolygonCollider2D, [](TypeBuilder<PolygonCollider2D>& t) {
    Collider::DeclareCommonFields(t);
    t.Field("points", &PolygonCollider2D::points);
});

}  // namespace ov
