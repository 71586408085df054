#include "presentation/DelayDestroy.h"

#include "engine/Engine.h"
#include "time/Timers.h"
#include "templates/TypeRegistry.h"

void DelayDestroy::DestroyMyselfByTime(float delayTime) {
    ov::GameObject* self = &gameObject();
    ov::Handle<ov::GameObject> target(self);
    // Owned by the object, so the timer goes away with it if something else destroys it first.
    ov::Engine::Get().timers().After(
        delayTime, [target] {
            if (ov::GameObject* o = target.Get()) o->scene().Destroy(o);
        },
        ov::TimerOptions{.owner = self});
}

OV_REGISTER_COMPONENT(DelayDestroy, nullptr);
