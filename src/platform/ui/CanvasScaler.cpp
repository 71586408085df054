/*
 * Works out how many pixels one canvas unit covers. A constant mode hands back the stored factor;
 * the other compares the screen with the reference resolution on each axis and merges the two
 * ratios by the match mode. Either way the result passes one last sanity check.
 */
#include "ui/CanvasScaler.h"
#include "templates/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace ov {

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    float s = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
        const float rw = screen.x / referenceResolution.x;
        const float rh = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                // At t 0.5, ratios 2 and 1 have logs 1 and 0, so the blend is exp2(0.5), about
                // 1.41.
                s = std::exp2(Lerp(std::log2(rw), std::log2(rh), t));
                break;
            }
            case ScreenMatchMode::Expand:
                // The smaller ratio keeps the whole reference area on screen: 1920x720 against
                // 1280x720 gives min(1.5, 1) = 1.
                s = std::min(rw, rh);
                break;
            case ScreenMatchMode::Shrink:
                s = std::max(rw, rh);
                break;
        }
    }
    // A NaN, infinite, negative or tiny factor falls back to 1.
    return std::isfinite(s) && s > 1e-4f ? s : 1.0f;
}

OV_REGISTER_COMPONENT(CanvasScaler, [](TypeBuilder<CanvasScaler>& t) {
    t.Enum("uiScaleMode", &CanvasScaler::uiScaleMode,
           {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
            {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}})
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Enum("screenMatchMode", &CanvasScaler::screenMatchMode,
              {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
               {"Expand", CanvasScaler::ScreenMatchMode::Expand},
               {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}})
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
});

}  // namespace ov
