#pragma once
#include <vector>

#include "physics/Collider.h"

namespace ov {

/// An open line through POINTS, moved by OFFSET; solid from both sides.
class EdgeCollider2D : public Collider {
    OV_COMPONENT(EdgeCollider2D)
public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    bool Describe(ColliderGeometry& out, std::string& error) const override;

    static void DeclareFields(TypeBuilder<EdgeCollider2D>& t);

protected:
    bool ShapeFieldsChanged() const override;
    void RememberShapeFields() override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    std::vector<Vec2> builtPoints_;
    Vec2 builtOffset_;
};

}  // namespace ov
