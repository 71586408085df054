#include "physics/EdgeCollider2D.h"
#include "templates/TypeRegistry.h"

#include <cmath>

namespace ov {

bool EdgeCollider2D::Describe(ColliderGeometry& out, std::string& error) const {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        error = "offset is not a finite number";
        return false;
    }
    if (points.size() < 2) {
        error = "fewer than 2 points (" + std::to_string(points.size()) + ")";
        return false;
    }
    out.kind = ColliderGeometry::Kind::Chain;
    out.points.clear();
    for (Vec2 p : points) out.points.push_back(p + offset);
    return true;
}

bool EdgeCollider2D::ShapeFieldsChanged() const {
    return !SameBits(points, builtPoints_) || !SameBits(offset, builtOffset_);
}

void EdgeCollider2D::RememberShapeFields() {
    builtPoints_ = points;
    builtOffset_ = offset;
}

OV_REGISTER_COMPONENT(EdgeCollider2D, [](TypeBuilder<EdgeCollider2D>& t) {
    Collider::DeclareCommonFields(t);
    t.Field("points", &EdgeCollider2D::points);
});

}  // namespace ov
