/*
 * Takes the panel's canvas group from hidden to shown: OnCreate hides it, OnStart sets the timer,
 * and Reveal opens it to presses at once while alpha is still rising.
 */
#include "screens/PanelBeat.h"

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "time/Timers.h"
#include "time/Tweens.h"
#include "ui/CanvasGroup.h"
#include "templates/TypeRegistry.h"

// Adds a group when the object has none, so callers use the result unchecked.
ov::CanvasGroup* PanelBeat::Group() {
    ov::CanvasGroup* g = gameObject().GetComponent<ov::CanvasGroup>();
    return g ? g : gameObject().AddComponent<ov::CanvasGroup>();
}

void PanelBeat::OnCreate() {
    // Hidden from the first frame it exists, before any drawing: the panel must never flash up.
    ov::CanvasGroup* g = Group();
    g->alpha = 0;
    g->interactable = false;
    g->blocksRaycasts = true;
}

void PanelBeat::OnStart() {
    ov::Engine::Get().timers().After(beat, [this] { Reveal(); }, ov::TimerOptions{.owner = this});
}

void PanelBeat::Reveal() {
    inBeat_ = false;
    ov::CanvasGroup* g = Group();
    g->interactable = true;
    // The tween keeps a handle, not the pointer: if the group goes away during the fade, reads
    // give the target 1 and writes are skipped.
    ov::Handle<ov::CanvasGroup> group(g);
    ov::Engine::Get().tweens().FloatTo(
        this, [group] { return group ? group->alpha : 1.0f; },
        [group](float a) {
            if (ov::CanvasGroup* cg = group.Get()) cg->alpha = a;
        },
        1.0f, fadeIn);
}

OV_REGISTER_COMPONENT(PanelBeat, [](ov::TypeBuilder<PanelBeat>& t) {
    t.Field("beat", &PanelBeat::beat).Field("fadeIn", &PanelBeat::fadeIn);
});
