/*
 * Sets the speed of the Animator on the same object at every update: 1 while a run is started and
 * not paused, otherwise 0, also when there is no Gamemanager.
 */
#include "core/ObstacleAnimControl.h"

#include "core/Gamemanager.h"
#include "anim/Animator.h"
#include "templates/TypeRegistry.h"

void ObstacleAnimControl::OnCreate() {
    animator = gameObject().GetComponent<ov::Animator>();
    // Stopped at creation already, so the animation does not play before the first update.
    if (ov::Animator* a = animator.Get()) a->speed = 0;
}

void ObstacleAnimControl::OnUpdate() {
    ov::Animator* a = animator.Get();
    if (!a) return;
    const Gamemanager* gm = Gamemanager::Instance();
    a->speed = gm && gm->gameStart && !gm->isGamePause ? 1.0f : 0.0f;
}

OV_REGISTER_COMPONENT(ObstacleAnimControl, [](ov::TypeBuilder<ObstacleAnimControl>& t) {
    t.Field("animator", &ObstacleAnimControl::animator);
});
