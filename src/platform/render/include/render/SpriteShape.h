#pragma once
// A filled polygon with an outline, in the object's local space (walls, ground, hazards drawn as
// shapes). The fill takes any simple polygon, concave ones included; `color` tints fill and
// outline alike (a hit turns the whole shape red by setting it).
#include <vector>

#include "base/Math.h"
#include "templates/ComponentType.h"
#include "render/WorldRenderable.h"

namespace ov {

class SpriteShape : public WorldRenderable {
    OV_COMPONENT(SpriteShape)
public:
    /// Corners in local units, in order (either winding).
    std::vector<Vec2> points;
    Color fillColor{1, 1, 1, 1};
    Color edgeColor{0.165f, 0.137f, 0.314f, 1};
    /// Outline width in world units; 0 draws no outline.
    float edgeWidth = 0.05f;
    /// Whether the outline returns to the first point. An open shape has no fill.
    bool closed = true;
    Color color{1, 1, 1, 1};

    void DrawWorld(RenderContext& ctx) override;

    /// Triangles of the fill, as indices into points (cached until points change).
    const std::vector<int>& FillTriangles();

private:
    std::vector<Vec2> cachedPoints_;
    std::vector<int> triangles_;
    bool cached_ = false;
};

}  // namespace ov
