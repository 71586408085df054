/*
 * Adds a fixed angle to the object's local z rotation on each update, until input has been absent
 * for long enough.
 */
#include "presentation/Rotate.h"

#include "engine/Engine.h"
#include "input/Input.h"
#include "scene/GameObject.h"
#include "templates/TypeRegistry.h"

void Rotate::OnStart() { lastInput_ = ov::Engine::Get().time().time; }

void Rotate::OnUpdate() {
    if (speed == 0) return;
    ov::Engine& engine = ov::Engine::Get();
    const double now = engine.time().time;
    if (restAfter > 0) {
        const ov::Input* input = engine.Find<ov::Input>();
        if (input && (!input->PointerEvents().empty() || !input->NavEvents().empty() || input->PointerHeld()))
            lastInput_ = now;
        // Returning here also skips the request for further frames below, which is what lets an
        // idle screen rest.
        if (now - lastInput_ >= restAfter) return;
    }
    // Degrees per update, not per second: 3 at 60 updates a second makes 180 degrees a second.
    gameObject().SetLocalRotation(gameObject().localEulerAngles().z + speed);
    ov::Engine::KeepFramesComing();
}

OV_REGISTER_COMPONENT(Rotate, [](ov::TypeBuilder<Rotate>& t) {
    t.Field("speed", &Rotate::speed).Field("restAfter", &Rotate::restAfter);
});
