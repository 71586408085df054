#pragma once
// A 2D orthographic camera. It looks at the world from its object's position; orthographicSize
// is half the height of the view in world units, so the visible width follows the screen's
// aspect ratio. The main camera is the first active one whose object is tagged "MainCamera".
#include "scene/Component.h"
#include "base/Math.h"
#include "templates/ComponentType.h"
#include "render/WorldView.h"

namespace ov {

class Camera : public Component {
    OV_COMPONENT(Camera)
public:
    /// Half the view height in world units.
    float orthographicSize = 5;
    /// What the screen is cleared to before the world is drawn.
    Color backgroundColor{0.11f, 0.094f, 0.22f, 1};
    /// Bit N set: objects on layer N are drawn (and end-of-frame lines asked for).
    int cullingMask = -1;

    /// The main camera of the running scene, or null.
    static Camera* Main();

    /// A screen point (pixels, y down) on the world plane z = 0.
    Vec3 ScreenToWorld(Vec2 screenPx) const;
    Vec2 WorldToScreen(Vec3 world) const;
    /// The same for a given screen size instead of the renderer's.
    Vec3 ScreenToWorld(Vec2 screenPx, Vec2 screenSize) const;
    Vec2 WorldToScreen(Vec3 world, Vec2 screenSize) const;

    /// The renderer's output size, or 1280x720 when no renderer runs.
    static Vec2 ScreenSize();
    /// This camera's mapping for a screen of SCREENSIZE pixels.
    WorldView View(Vec2 screenSize) const;
    bool SeesLayer(int layer) const { return (static_cast<unsigned>(cullingMask) >> (layer & 31)) & 1u; }
};

}  // namespace ov
