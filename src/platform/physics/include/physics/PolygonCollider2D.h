#pragma once
#include <vector>

#include "physics/Collider.h"

namespace ov {

/// A simple polygon (convex or not, either winding) through POINTS, moved by OFFSET. Concave
/// outlines and those with more than 8 corners are split into convex pieces.
class PolygonCollider2D : public Collider {
    OV_COMPONENT(PolygonCollider2D)
public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    bool Describe(ColliderGeometry& out, std::string& error) const override;

    static void DeclareFields(TypeBuilder<PolygonCollider2D>& t);

protected:
    bool ShapeFieldsChanged() const override;
    void RememberShapeFields() override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    std::vector<Vec2> builtPoints_;
    Vec2 builtOffset_;
};

}  // namespace ov
