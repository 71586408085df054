#pragma once
// Breathes its object's scale between 1 and 1 + amplitude, to draw the eye to a hint ("tap to
// start"). Runs on game time, so a headless run draws the same frames every time.
#include "scene/Component.h"
#include "templates/ComponentType.h"

class UIPulse : public ov::Component {
    OV_COMPONENT(UIPulse)
public:
    /// Seconds of one full breath.
    float period = 1.2f;
    /// Extra scale at the top of a breath.
    float amplitude = 0.08f;
    /// Alpha at the bottom of a breath, of the object's CanvasGroup or else its graphic (1: solid).
    float minAlpha = 0.65f;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    double startTime_ = 0;
    float baseAlpha_ = 1;
};
