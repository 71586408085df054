#pragma once
#include <vector>

#include "physics/Collider.h"

namespace ov {

/// A simple polygon (convex or not, either winding) through POINTS, moved by OFFSET. Concave
/// outlines and those with more than 8 corners are split into convex pieces.
class PolygonCollider2D : public Collider {
    OV_COMPONENT(PolygonCollider2D)
public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    bool Describe(ColliderGeometry& out, std::string& error) const override;

protected:
    bool ShapeFieldsChanged() const override;
    void RememberShapeFields() override;

private:
    std::vector<Vec2> builtPoints_;
    Vec2 builtOffset_;
};

}  // namespace ov
