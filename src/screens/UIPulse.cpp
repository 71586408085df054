#include "screens/UIPulse.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "input/Input.h"
#include "scene/GameObject.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "templates/TypeRegistry.h"

void UIPulse::OnStart() {
    startTime_ = ov::Engine::Get().time().time;
    // The authored alpha is kept as the base, since Apply overwrites it. The group takes
    // precedence here and in Apply, so both use the same target.
    if (ov::CanvasGroup* group = gameObject().GetComponent<ov::CanvasGroup>()) {
        baseAlpha_ = group->alpha;
    } else if (ov::Graphic* g = gameObject().GetComponent<ov::Graphic>()) {
        baseAlpha_ = g->color.a;
    }
}

void UIPulse::OnUpdate() {
    if (period <= 0) return;
    ov::Engine& engine = ov::Engine::Get();
    const double now = engine.time().time;
    const ov::Input* input = engine.Find<ov::Input>();
    const bool touched = input && (!input->PointerEvents().empty() || !input->NavEvents().empty() ||
                                   input->PointerHeld());
    if (touched) {
        lastInput_ = now;
        stopAt_ = -1;
        if (resting_) {
            resting_ = false;
            startTime_ = now;
        }
    }
    if (resting_) return;
    const double t = now - startTime_;
    if (restAfter > 0 && now - lastInput_ >= restAfter) {
        if (stopAt_ < 0) stopAt_ = startTime_ + std::ceil(t / period) * period;
        if (now >= stopAt_) {
            Apply(0);
            resting_ = true;
            return;
        }
    }
    // 0 at rest, 1 at the top of the breath; starts at rest so the hint does not jump in.
    Apply(0.5f - 0.5f * static_cast<float>(std::cos(2 * std::numbers::pi * t / period)));
    // A breath of a few percent over more than a second moves well under a pixel a frame at the
    // display's rate: it is drawn at a rate of its own, and the frames between rest.
    engine.WakeWithin(1.0 / kFramesPerSecond);
}

void UIPulse::Apply(float wave) {
    const float s = 1 + amplitude * wave;
    gameObject().SetLocalScale({s, s, 1});
    // With the defaults and base alpha 1, wave 0 gives scale 1 and alpha 0.65; wave 1 gives scale
    // 1.08 and alpha 1.
    const float alpha = baseAlpha_ * (minAlpha + (1 - minAlpha) * wave);
    if (ov::CanvasGroup* group = gameObject().GetComponent<ov::CanvasGroup>()) {
        group->alpha = alpha;
    } else if (ov::Graphic* g = gameObject().GetComponent<ov::Graphic>()) {
        g->color.a = alpha;
    }
}

OV_REGISTER_COMPONENT(UIPulse, [](ov::TypeBuilder<UIPulse>& t) {
    t.Field("period", &UIPulse::period)
        .Field("amplitude", &UIPulse::amplitude)
        .Field("minAlpha", &UIPulse::minAlpha)
        .Field("restAfter", &UIPulse::restAfter);
});
