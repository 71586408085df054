/*
 * Switches off the moving components under the given roots and remembers exactly those in held_,
 * so that Release switches on nothing that Hold did not stop itself.
 */
#include "core/LevelMotionHold.h"

#include "anim/Animator.h"
#include "core/ObstacleAnimControl.h"
#include "presentation/Rotate.h"
#include "scene/GameObject.h"

void LevelMotionHold::Hold(std::initializer_list<ov::GameObject*> roots) {
    // A second Hold before Release does nothing, so roots passed only to that call keep moving.
    if (holding_) return;
    holding_ = true;
    auto stop = [this](ov::Component* c) {
        if (!c->Enabled()) return;  // stopped by someone else, who will start it again
        c->SetEnabled(false);
        held_.emplace_back(c);
    };
    for (ov::GameObject* root : roots) {
        if (!root) continue;
        std::vector<Rotate*> turning;
        root->GetComponentsInChildren(turning, true);
        for (Rotate* r : turning) stop(r);
        std::vector<ov::Animator*> animators;
        root->GetComponentsInChildren(animators, true);
        // An animator beside an ObstacleAnimControl is left out, since that component sets its
        // speed.
        for (ov::Animator* a : animators)
            if (!a->gameObject().GetComponent<ObstacleAnimControl>()) stop(a);
    }
}

void LevelMotionHold::Release() {
    holding_ = false;
    for (const auto& h : held_)
        if (ov::Component* c = h.Get()) c->SetEnabled(true);
    held_.clear();
}
