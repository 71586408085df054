#pragma once
// A label. Sizes are in canvas units and scale with the canvas; the text engine lays it out in
// the rectangle. Texts do not catch the pointer unless raycastTarget is set.
#include <string>

#include "templates/ComponentType.h"
#include "text/TextStyle.h"
#include "ui/Graphic.h"

namespace ov {

class Text : public Graphic {
    OV_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 32;
    TextAlign alignment = TextAlign::MiddleCenter;
    TextOverflow overflow = TextOverflow::Wrap;
    /// BestFit: the size goes from bestFitMaxSize down to bestFitMinSize until the text fits.
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
    bool bold = false;
    float lineSpacing = 1;
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    int outlineWidth = 2;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -2};
    /// CJK face hint ("Japanese", "Korean", "Chinese"); empty guesses from the text.
    std::string language;

    /// The style for drawing at SCALE pixels per canvas unit.
    TextStyle Style(float scale = 1) const;
    void Draw(Painter& painter, const UIDrawContext& ctx) override;
};

}  // namespace ov
