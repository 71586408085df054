#pragma once
// Makes the canvas on its object scale with the screen against the design size, matching the
// height on screens at least as wide as the design and the width on narrower landscape screens.
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/CanvasScaler.h"
#include "presentation/AdaptationBase.h"

class AdaptationCanvas : public AdaptationBase {
    OV_COMPONENT(AdaptationCanvas)
public:
    ov::Handle<ov::CanvasScaler> canvasScaler;

    /// Fetches the scaler and sets it to scale with the screen, matching height.
    void Init();
    void OnScreenResize() override;

protected:
    void OnCreate() override;
};
