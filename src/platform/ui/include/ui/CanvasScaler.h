#pragma once
// How many pixels one canvas unit covers. ScaleWithScreenSize compares the screen with a reference
// resolution; MatchWidthOrHeight blends the width and height ratios in log space (0 follows the
// width, 1 the height), so that halving one ratio and doubling the other cancel out at 0.5.
#include "scene/Component.h"
#include "base/Math.h"
#include "templates/ComponentType.h"

namespace ov {

class CanvasScaler : public Component {
    OV_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// The game's design size.
    Vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 1;
    /// ConstantPixelSize only.
    float scaleFactor = 1;

    /// Pixels per canvas unit on a screen of SCREEN pixels; never zero or negative.
    float ScaleFactor(Vec2 screen) const;
};

}  // namespace ov
