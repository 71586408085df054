#pragma once
// Holds the design and the actual aspect ratio and tells the adaptation components when to
// refresh. One per scene; the first adaptation component creates it with the defaults if the
// scene has none.
#include "foundation/MonoSingleton.h"
#include "base/Math.h"
#include "templates/ComponentType.h"
#include "presentation/AdaptationResizeEvent.h"
#include "presentation/ResizeType.h"

class AdaptationManager : public MonoSingleton<AdaptationManager> {
    OV_COMPONENT(AdaptationManager)
public:
    int defaultWidth = 1280;
    int defaultHeight = 720;
    ResizeType resizeType = ResizeType::OnScreenChange;
    float defaultRatio = 0;
    float actualRatio = 0;
    bool wideMode = false;
    /// The screen size last acted on in OnScreenChange mode.
    ov::Vec2 screenSize{};
    AdaptationResizeEvent onScreenResize;
    /// The screen size read most recently.
    ov::Vec2 tempSize{};

    /// Computes both ratios and logs the screen size; does not notify.
    void Init();
    /// Recomputes the actual ratio, then calls every subscribed component.
    void RefreshData();

protected:
    void OnDestroyed() override;
};
