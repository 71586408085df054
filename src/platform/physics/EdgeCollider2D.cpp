/*
 * Describes an open chain from a list of points shifted by the offset, and detects edits by
 * comparing the points and the offset with copies kept from the last build. SetPoints takes a list
 * of any length; Describe refuses one that is too short.
 */
#include "physics/EdgeCollider2D.h"
#include "templates/TypeRegistry.h"

#include <cmath>

namespace ov {

bool EdgeCollider2D::Describe(ColliderGeometry& out, std::string& error) const {
    if (!std::isfinite(offset_.x) || !std::isfinite(offset_.y)) {
        error = "offset is not a finite number";
        return false;
    }
    // Two points make one segment, the shortest chain accepted.
    if (points_.size() < 2) {
        error = "fewer than 2 points (" + std::to_string(points_.size()) + ")";
        return false;
    }
    out.kind = ColliderGeometry::Kind::Chain;
    // Points are appended below, so anything the caller left in the list has to go first.
    out.points.clear();
    for (Vec2 p : points_) out.points.push_back(p + offset_);
    return true;
}

bool EdgeCollider2D::ShapeFieldsChanged() const {
    return !SameBits(points_, builtPoints_) || !SameBits(offset_, builtOffset_);
}

void EdgeCollider2D::RememberShapeFields() {
    builtPoints_ = points_;
    builtOffset_ = offset_;
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> value) {
    points_ = std::move(value);
    MarkChanged();
}

void EdgeCollider2D::DeclareFields(TypeBuilder<EdgeCollider2D>& t) {
    Collider::DeclareCommonFields(t);
    t.Field("points", &EdgeCollider2D::points_);
}

OV_REGISTER_COMPONENT(EdgeCollider2D, &EdgeCollider2D::DeclareFields);

}  // namespace ov
