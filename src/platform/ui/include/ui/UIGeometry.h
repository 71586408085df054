#pragma once
// Where one UI element lies: its rectangle in its own units (relative to its pivot) and the map
// from those units into canvas space (canvas units, origin at the bottom-left of the screen, y up).
#include <optional>

#include "base/Math.h"
#include "ui/Affine2.h"

namespace ov {

struct UIGeometry {
    Affine2 toCanvas;
    Rect local;
    /// Canvas units to pixels (the canvas scaler's factor).
    float scale = 1;
    /// Screen height in pixels, to flip y into the screen's top-left convention.
    float screenHeight = 0;
    /// Screen-space clip of an enclosing RectMask2D, if any.
    std::optional<Rect> clip;

    Vec2 CanvasToScreen(Vec2 p) const { return {p.x * scale, screenHeight - p.y * scale}; }
    Vec2 ScreenToCanvas(Vec2 p) const { return {p.x / scale, (screenHeight - p.y) / scale}; }
    /// Bounding box of the rectangle on screen (pixels, top-left origin).
    Rect ScreenRect() const;
    /// Bounding box in canvas units (y up).
    Rect CanvasRect() const;
    /// The rectangle as drawn: its size on screen, centred where its centre lands, and the turn.
    Rect ScreenRectUnrotated() const;
    float ScreenAngle() const { return toCanvas.Angle(); }
    /// A screen point in the element's own units (relative to the pivot); false when the map is flat.
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    /// Inside the rectangle and inside the clip.
    bool ContainsScreenPoint(Vec2 screen) const;
};

}  // namespace ov
