#pragma once
// A sprite in the world. Its world size is `size`, or, when that is zero, the sprite's authored
// pixel size divided by pixelsPerUnit; the object's scale multiplies it (a negative scale
// mirrors). The pivot, from (0, 0) bottom-left to (1, 1) top-right of the sprite, sits on the
// object's position, and the sprite turns about it with the object.
#include <string>

#include "base/Math.h"
#include "templates/ComponentType.h"
#include "render/WorldRenderable.h"

namespace ov {

class SpriteRenderer : public WorldRenderable {
    OV_COMPONENT(SpriteRenderer)
public:
    enum class DrawMode { Simple, Sliced, Tiled };

    /// Resource path without extension ("Sprites/Game/player_body"); empty draws nothing.
    std::string sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    /// World units; (0, 0) takes the sprite's pixel size at pixelsPerUnit.
    Vec2 size{0, 0};
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    /// Sliced keeps the sprite's nine-slice borders (at pixelsPerUnit) while `size` stretches it.
    /// Tiled repeats the sprite at its own size (at pixelsPerUnit) across `size`, from the
    /// bottom-left corner, cutting the last copies; flips do not apply to it.
    DrawMode drawMode = DrawMode::Simple;

    /// The drawn size in world units before the object's scale, or (0, 0) while the sprite is
    /// unknown.
    Vec2 WorldSize() const;

    void DrawWorld(RenderContext& ctx) override;
};

}  // namespace ov
