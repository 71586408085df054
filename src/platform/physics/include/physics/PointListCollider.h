#pragma once
#include <cstddef>
#include <vector>

#include "physics/Collider.h"

namespace ov {

/// Base of the colliders drawn through a list of POINTS moved by OFFSET (an open line, a polygon):
/// they differ only in what the points make and how many it takes.
class PointListCollider : public Collider {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    bool Describe(ColliderGeometry& out, std::string& error) const override;

    /// The common fields and "points", for the registrations of the kinds.
    template <class T>
    static void DeclarePointFields(TypeBuilder<T>& t) {
        DeclareCommonFields(t);
        t.template Field<std::vector<Vec2>>("points", &T::points_);
    }

protected:
    PointListCollider(ColliderGeometry::Kind kind, size_t fewest, std::vector<Vec2> points)
        : points_(std::move(points)), kind_(kind), fewest_(fewest) {}
    bool OwnShapeChanged() const override { return !SameBits(points_, builtPoints_); }
    void RememberOwnShape() override { builtPoints_ = points_; }

    std::vector<Vec2> points_;

private:
    ColliderGeometry::Kind kind_;
    size_t fewest_;
    std::vector<Vec2> builtPoints_;
};

}  // namespace ov
