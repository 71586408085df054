#pragma once
// The mapping of one frame between world units (y up) and screen pixels (y down, origin at the
// top-left corner), as a camera sees it.
#include "base/Math.h"

namespace ov {

struct WorldView {
    Vec2 center{};           ///< world point at the middle of the screen
    float pixelsPerUnit = 72; ///< screen pixels per world unit
    Vec2 screen{1280, 720};  ///< screen size in pixels

    Vec2 ToScreen(Vec2 world) const {
        return {screen.x * 0.5f + (world.x - center.x) * pixelsPerUnit,
                screen.y * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    Vec2 ToWorld(Vec2 px) const {
        return {center.x + (px.x - screen.x * 0.5f) / pixelsPerUnit,
                center.y - (px.y - screen.y * 0.5f) / pixelsPerUnit};
    }
};

}  // namespace ov
