#pragma once
// Breathes its object's scale between 1 and 1 + amplitude, to draw the eye to a hint ("tap to
// start"). Runs on game time, so a headless run draws the same frames every time. A screen left
// alone stops breathing at the end of a breath, `restAfter` seconds after the last input, so
// that an idle menu costs no frames; the next touch or pointer move starts it again.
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
    /// Seconds without input after which the breath under way is the last (0: never rests).
    float restAfter = 8;

    /// The rate a breath is drawn at when nothing else moves.
    static constexpr double kFramesPerSecond = 30;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Apply(float wave);

    double startTime_ = 0;
    double lastInput_ = 0;
    double stopAt_ = -1;  // end of the last breath once the screen was left alone
    bool resting_ = false;
    float baseAlpha_ = 1;
};
