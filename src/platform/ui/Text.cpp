/*
 * Draws a string by translating the component's fields into a TextStyle for the painter. Style
 * converts sizes to pixels for a given scale and can be used without drawing; Draw supplies the
 * element's scale on screen and replaces the plain colour with the effective one.
 */
#include "ui/Text.h"

#include <algorithm>
#include <cmath>

#include "render/Painter.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {
// Rounds to the nearest pixel but never below 1, so a tiny scale cannot give size 0: 10 at scale
// 0.01 becomes 1.
int ScaledSize(int size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }
}  // namespace

TextStyle Text::Style(float scale) const {
    TextStyle s;
    // BestFit takes its own maximum in place of fontSize.
    s.size = ScaledSize(overflow == TextOverflow::BestFit ? bestFitMaxSize : fontSize, scale);
    // Keeps the minimum from exceeding the size: a minimum of 30 with a maximum of 20 at scale 1
    // gives 20.
    s.minSize = std::min(s.size, ScaledSize(bestFitMinSize, scale));
    s.color = color;
    s.align = alignment;
    s.overflow = overflow;
    s.bold = bold;
    s.lineSpacing = lineSpacing;
    s.outline = outline;
    s.outlineColor = outlineColor;
    // When the outline is on, it is at least one pixel wide at any scale.
    s.outlineWidth = outline ? ScaledSize(outlineWidth, scale) : outlineWidth;
    s.shadow = shadow;
    s.shadowColor = shadowColor;
    s.shadowOffset = shadowOffset * scale;
    s.language = language;
    return s;
}

void Text::Draw(Painter& painter, const UIDrawContext& ctx) {
    if (text.empty()) return;
    const Color c = EffectiveColor(1);
    // Fully transparent text is skipped before any style is built.
    if (c.a * ctx.alpha <= 0) return;
    const Rect box = ctx.geometry.ScreenRectUnrotated();
    // The box is in screen pixels, so the font must be too: a geometry scale of 2 and a vertical
    // scale of 1.5 draw size 28 at 84.
    TextStyle style = Style(ctx.geometry.scale * ctx.geometry.toCanvas.ScaleY());
    style.color = c;
    painter.DrawText(text, style, box, ctx.alpha);
}

OV_REGISTER_COMPONENT(Text, [](TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field<Color>("color", &Text::color)
        .Enum("alignment", &Text::alignment,
              {{"UpperLeft", TextAlign::UpperLeft}, {"UpperCenter", TextAlign::UpperCenter},
               {"UpperRight", TextAlign::UpperRight}, {"MiddleLeft", TextAlign::MiddleLeft},
               {"MiddleCenter", TextAlign::MiddleCenter}, {"MiddleRight", TextAlign::MiddleRight},
               {"LowerLeft", TextAlign::LowerLeft}, {"LowerCenter", TextAlign::LowerCenter},
               {"LowerRight", TextAlign::LowerRight}})
        .Enum("overflow", &Text::overflow,
              {{"Overflow", TextOverflow::Overflow}, {"Wrap", TextOverflow::Wrap},
               {"Ellipsis", TextOverflow::Ellipsis}, {"BestFit", TextOverflow::BestFit}})
        .Field("bestFitMinSize", &Text::bestFitMinSize)
        .Field("bestFitMaxSize", &Text::bestFitMaxSize)
        .Field("bold", &Text::bold)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outline", &Text::outline)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("shadow", &Text::shadow)
        .Field("shadowColor", &Text::shadowColor)
        .Field("shadowOffset", &Text::shadowOffset)
        .Field("language", &Text::language)
        .Field<bool>("raycastTarget", &Text::raycastTarget);
});

}  // namespace ov
