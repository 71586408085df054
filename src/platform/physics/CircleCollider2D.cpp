#include "physics/CircleCollider2D.h"
#include "templates/TypeRegistry.h"

#include <cmath>

namespace ov {

bool CircleCollider2D::Describe(ColliderGeometry& out, std::string& error) const {
    if (!std::isfinite(radius) || !std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        error = "radius or offset is not a finite number";
        return false;
    }
    if (!(radius > 0)) {
        error = "radius " + std::to_string(radius) + " must be above 0";
        return false;
    }
    out.kind = ColliderGeometry::Kind::Circle;
    out.points = {offset};
    out.radius = radius;
    return true;
}

bool CircleCollider2D::ShapeFieldsChanged() const {
    return !SameBits(radius, builtRadius_) || !SameBits(offset, builtOffset_);
}

void CircleCollider2D::RememberShapeFields() {
    builtRadius_ = radius;
    builtOffset_ = offset;
}

OV_REGISTER_COMPONENT(CircleCollider2D, [](TypeBuilder<CircleCollider2D>& t) {
    Collider::DeclareCommonFields(t);
    t.Field("radius", &CircleCollider2D::radius);
});

}  // namespace ov
