#pragma once
// Base of what a canvas draws (images, texts). A graphic with raycastTarget set catches the
// pointer over its rectangle, even where it is transparent.
#include "scene/Component.h"
#include "base/Math.h"
#include "ui/UIGeometry.h"

namespace ov {

class Painter;

/// Where and how strongly a graphic is drawn this frame.
struct UIDrawContext {
    UIGeometry geometry;
    /// Product of the canvas groups above.
    float alpha = 1;
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    /// Set by the transition of a button or other widget; multiplies color. Not saved.
    Color stateTint{1, 1, 1, 1};

    /// color times stateTint, with ALPHA applied.
    Color EffectiveColor(float alpha) const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a * alpha};
    }
    virtual void Draw(Painter& painter, const UIDrawContext& ctx) = 0;
};

}  // namespace ov
