/*
 * Turns a collider's point list into geometry for the physics world, adding the offset to each
 * point. A non-finite offset or too few points is refused with a reason, before the output is
 * touched.
 */
#include "physics/PointListCollider.h"

#include <cmath>

namespace ov {

bool PointListCollider::Describe(ColliderGeometry& out, std::string& error) const {
    if (!std::isfinite(offset_.x) || !std::isfinite(offset_.y)) {
        error = "offset is not a finite number";
        return false;
    }
    if (points_.size() < fewest_) {
        error = "fewer than " + std::to_string(fewest_) + " points (" + std::to_string(points_.size()) + ")";
        return false;
    }
    out.kind = kind_;
    out.points.clear();
    for (Vec2 p : points_) out.points.push_back(p + offset_);
    return true;
}

void PointListCollider::SetPoints(std::vector<Vec2> value) {
    points_ = std::move(value);
    MarkChanged();
}

}  // namespace ov
