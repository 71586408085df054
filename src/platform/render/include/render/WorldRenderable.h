#pragma once
// Base of the components drawn in the world through the camera (sprites, shapes, particles).
// The renderer draws them by sortingOrder, ties in scene order (depth first, siblings in order).
#include "scene/Component.h"

namespace ov {

class RenderContext;

class WorldRenderable : public Component {
public:
    /// Lower numbers are drawn first, that is behind.
    int sortingOrder = 0;

    /// Draws this frame's picture; only called while active and enabled.
    virtual void DrawWorld(RenderContext& ctx) = 0;
};

}  // namespace ov
