/*
 * Works out the design and screen aspect ratios and passes refreshes on to subscribers. Init sets
 * both ratios without notifying and runs again as each adaptation component is created, so it must
 * stay repeatable. RefreshData, which those components call at the moment resizeType selects,
 * updates the screen's ratio and then notifies; the design ratio stays as Init left it.
 */
#include "presentation/AdaptationManager.h"

#include <string>

#include "base/Log.h"
#include "ui/Screen.h"
#include "templates/TypeRegistry.h"

void AdaptationManager::Init() {
    if (defaultWidth <= 0 || defaultHeight <= 0) {
        ov::Log::Info("AdaptationManager: design size " + std::to_string(defaultWidth) + "x" +
                      std::to_string(defaultHeight) + " is not a size; using 1280x720");
        defaultWidth = 1280;
        defaultHeight = 720;
    }
    const int w = ov::Screen::width(), h = ov::Screen::height();
    // The casts come before the division: 1280 / 720 gives 1.78, where integer division would give
    // 1.
    defaultRatio = static_cast<float>(defaultWidth) / static_cast<float>(defaultHeight);
    actualRatio = static_cast<float>(w) / static_cast<float>(h);
    ov::Log::Info(std::to_string(w));
    ov::Log::Info(std::to_string(h));
    wideMode = actualRatio >= 1;
    // screenSize is left alone: while it is still zero, the first update in OnScreenChange mode
    // sees a difference and triggers a refresh.
    tempSize = {static_cast<float>(w), static_cast<float>(h)};
}

void AdaptationManager::RefreshData() {
    actualRatio = static_cast<float>(ov::Screen::width()) / static_cast<float>(ov::Screen::height());
    wideMode = actualRatio >= 1;
    // Subscribers read the ratio and wideMode back from this manager, so both must be set before
    // the call.
    if (onScreenResize.Count() > 0) onScreenResize.Invoke();
}

void AdaptationManager::OnDestroyed() { ov::Log::Info("AdaptationManager OnDestroy"); }

namespace ov {
OV_REGISTER_COMPONENT(AdaptationManager, [](TypeBuilder<AdaptationManager>& t) {
    t.Field("defaultWidth", &AdaptationManager::defaultWidth)
        .Field("defaultHeight", &AdaptationManager::defaultHeight)
        .Enum("resizeType", &AdaptationManager::resizeType,
              {{"OnStart", ResizeType::OnStart},
               {"OnEnable", ResizeType::OnEnable},
               {"OnScreenChange", ResizeType::OnScreenChange}})
        .Field("defaultRatio", &AdaptationManager::defaultRatio)
        .Field("actualRatio", &AdaptationManager::actualRatio)
        .Field("wideMode", &AdaptationManager::wideMode)
        .Field("screenSize", &AdaptationManager::screenSize)
        .Field("tempSize", &AdaptationManager::tempSize);
});
}  // namespace ov
