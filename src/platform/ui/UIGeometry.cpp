/*
 * Maps an element's rectangle from its own units through canvas units to screen pixels, and tests
 * screen points against it. Hit tests go the opposite way, from pixels back into local units, so a
 * rotated element is tested against its real outline and not its bounding box.
 */
#include "ui/UIGeometry.h"

#include <algorithm>

namespace ov {
namespace {
Rect Bounds(const Vec2 (&pts)[4]) {
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect UIGeometry::CanvasRect() const {
    // All four corners are mapped, since under rotation any of them can be the extreme one.
    const Vec2 pts[4] = {toCanvas.Apply({local.x, local.y}), toCanvas.Apply({local.x + local.w, local.y}),
                         toCanvas.Apply({local.x, local.y + local.h}),
                         toCanvas.Apply({local.x + local.w, local.y + local.h})};
    return Bounds(pts);
}

Rect UIGeometry::ScreenRect() const {
    const Rect c = CanvasRect();
    // Flipping y turns the canvas rectangle's top edge into the screen rectangle's y.
    return {c.x * scale, screenHeight - (c.y + c.h) * scale, c.w * scale, c.h * scale};
}

Rect UIGeometry::ScreenRectUnrotated() const {
    const Vec2 centre = CanvasToScreen(toCanvas.Apply({local.x + local.w * 0.5f, local.y + local.h * 0.5f}));
    // The turn is left out of the size: 100 by 50 units at scale 2 give 200 by 100 pixels at any
    // angle.
    const float w = local.w * toCanvas.ScaleX() * scale;
    const float h = local.h * toCanvas.ScaleY() * scale;
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

bool UIGeometry::ScreenToLocal(Vec2 screen, Vec2& out) const {
    Affine2 inv;
    // ScreenToCanvas divides by scale. On failure out is left untouched.
    if (scale <= 0 || !toCanvas.Invert(inv)) return false;
    out = inv.Apply(ScreenToCanvas(screen));
    return true;
}

bool UIGeometry::ContainsScreenPoint(Vec2 screen) const {
    if (clip && !clip->Contains(screen)) return false;
    Vec2 p;
    if (!ScreenToLocal(screen, p)) return false;
    // Edges count as inside: on a shared edge the element on top takes the point.
    return p.x >= local.x && p.y >= local.y && p.x <= local.x + local.w && p.y <= local.y + local.h;
}

}  // namespace ov
