/*
 * Describes a circle to physics as one centre point and a radius, or gives an error text when the
 * numbers cannot form one. A new radius is stored unchecked and judged when Describe is called.
 */
#include "physics/CircleCollider2D.h"
#include "templates/TypeRegistry.h"

#include <cmath>

namespace ov {

bool CircleCollider2D::Describe(ColliderGeometry& out, std::string& error) const {
    // Tested before the sign, because an infinite radius would pass the check for being above 0.
    if (!std::isfinite(radius_) || !std::isfinite(offset_.x) || !std::isfinite(offset_.y)) {
        error = "radius or offset is not a finite number";
        return false;
    }
    if (!(radius_ > 0)) {
        error = "radius " + std::to_string(radius_) + " must be above 0";
        return false;
    }
    out.kind = ColliderGeometry::Kind::Circle;
    out.points = {offset_};
    out.radius = radius_;
    return true;
}

void CircleCollider2D::SetRadius(float value) {
    radius_ = value;
    MarkChanged();
}

void CircleCollider2D::DeclareFields(TypeBuilder<CircleCollider2D>& t) {
    Collider::DeclareCommonFields(t);
    t.Field("radius", &CircleCollider2D::radius_);
}

OV_REGISTER_COMPONENT(CircleCollider2D, &CircleCollider2D::DeclareFields);

}  // namespace ov
