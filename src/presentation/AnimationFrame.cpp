#include "presentation/AnimationFrame.h"

#include <cmath>

#include "engine/Engine.h"
#include "base/Log.h"
#include "render/SpriteRenderer.h"
#include "templates/TypeRegistry.h"

void AnimationFrame::OnStart() {
    if (!spriteRendererList.empty())
        if (ov::SpriteRenderer* first = spriteRendererList.front().Get()) originColor = first->color;
    float period = 0.2f / speed;
    if (!(speed > 0) || !std::isfinite(period)) {
        // A zero or negative speed would make a timer that fires every frame or never.
        ov::Log::Info("AnimationFrame on \"" + gameObject().Path() + "\": speed must be positive; using 1");
        period = 0.2f;
    }
    // No owner: OnDestroyed cancels the timer. Bound to the object it would stop as soon as the
    // object is asked to go, one frame check earlier, and a blink due in that frame would be lost
    // from the recorded runs that replay it.
    animationTimer =
        ov::Engine::Get().timers().Every(period, [this] { Step(); }, ov::TimerOptions{.onUpdate = [](float) {}});
}

void AnimationFrame::Step() {
    if (spriteRendererList.empty()) return;
    const int count = static_cast<int>(spriteRendererList.size());
    for (int i = 0; i < count; ++i) {
        ov::SpriteRenderer* sprite = spriteRendererList[static_cast<size_t>(i)].Get();
        if (!sprite) continue;
        if (i == index) {
            sprite->color.a = 0;
        } else {
            sprite->color = originColor;
        }
    }
    index = index >= count - 1 ? 0 : index + 1;
}

void AnimationFrame::OnDestroyed() {
    if (ov::Engine* engine = ov::Engine::Current()) engine->timers().Cancel(animationTimer);
}

OV_REGISTER_COMPONENT(AnimationFrame, [](ov::TypeBuilder<AnimationFrame>& t) {
    t.Field("spriteRendererList", &AnimationFrame::spriteRendererList)
        .Field("speed", &AnimationFrame::speed)
        .Field("originColor", &AnimationFrame::originColor)
        .Field("index", &AnimationFrame::index);
});
