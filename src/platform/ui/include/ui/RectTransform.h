#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of the parent),
// pivot (fraction of itself), anchored position (pivot from the anchor reference point) and size
// delta (size beyond the anchors' span). Units are canvas units, y grows up. Rotation and scale come
// from the object's transform, about the pivot; the transform's local position adds to the
// anchored position (tweens and shakes of a UI element move it from where its anchors put it).
#include <optional>

#include "scene/Component.h"
#include "base/Math.h"
#include "templates/ComponentType.h"
#include "ui/UIGeometry.h"

namespace ov {

class RectTransform : public Component {
    OV_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    /// Bounding box on screen in pixels, top-left origin; empty when not under a canvas.
    Rect ScreenRect() const;
    /// Bounding box in canvas units, origin at the screen's bottom-left, y up.
    Rect CanvasRect() const;
    /// The rectangle's size in its own units (before its own scale).
    Vec2 RectSize() const;
    /// Placement of this element now, or nothing when it is not under an enabled canvas.
    std::optional<UIGeometry> Geometry() const;

    /// Sets the anchors to the parent's corners and the offsets to zero (fills the parent).
    void Stretch();
};

}  // namespace ov
