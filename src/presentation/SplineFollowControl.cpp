/*
 * Copies the state of the run into the follower's flag on each update, so a pause needs no call to
 * this component.
 */
#include "presentation/SplineFollowControl.h"

#include "core/Gamemanager.h"
#include "anim/SplineFollower.h"
#include "templates/TypeRegistry.h"

void SplineFollowControl::OnCreate() {
    splineFollower = gameObject().GetComponent<ov::SplineFollower>();
    if (ov::SplineFollower* f = splineFollower.Get()) f->follow = false;
}

void SplineFollowControl::OnUpdate() {
    ov::SplineFollower* f = splineFollower.Get();
    if (!f) return;
    const Gamemanager* gm = Gamemanager::Instance();
    // Without a game manager there is no run, and the follower stands still.
    f->follow = gm && gm->gameStart && !gm->isGamePause;
}

OV_REGISTER_COMPONENT(SplineFollowControl, [](ov::TypeBuilder<SplineFollowControl>& t) {
    t.Field("splineFollower", &SplineFollowControl::splineFollower);
});
