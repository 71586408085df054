#include "core/Obstacle.h"

#include "core/BuffManager.h"
#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "time/Timers.h"
#include "physics/Contact.h"
#include "presentation/VibrationManager.h"
#include "templates/TypeRegistry.h"

namespace {

bool IsPlayer(const ov::Contact& contact) { return contact.other && contact.other->tag == "Player"; }

}  // namespace

void Obstacle::EndRun() {
    isGameOver = true;
    if (Gamemanager* gm = Gamemanager::Instance()) gm->GameOver();
}

void Obstacle::OnContactBegin(const ov::Contact& contact) {
    if (!IsPlayer(contact)) return;
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    BuffManager* buff = gm->BuffManagerComp.Get();
    if (!isGameOver && buff && buff->isDefense && !isDefensingBuff) {
        isDefensingBuff = true;
        buff->ChangeStateToDestroy();
        // The window's timer belongs to this obstacle and ends with it. The buff manager
        // outlives every level, so a completion that ran after the level was rebuilt within the
        // second would take the shield of the new run; tying the timer to the obstacle's object
        // makes a rebuild cancel it instead.
        ov::Handle<Obstacle> self(this);
        ov::Engine::Get().timers().After(
            GameDefine::DefenseBuffFadeTime,
            [self] {
                Obstacle* me = self.Get();
                if (!me) return;
                me->isDefensingBuff = false;
                if (Gamemanager* g = Gamemanager::Instance())
                    if (BuffManager* b = g->BuffManagerComp.Get()) b->RemoveDefenseBuff();
            },
            ov::TimerOptions{.owner = &gameObject()});
    } else if (!isGameOver && !isDefensingBuff && gm->gameStart) {
        EndRun();
    }
    if (!isGameOver && isDefensingBuff)
        if (VibrationManager* vib = gm->VibrationManager.Get()) vib->SetDefenseCollisionlVibration();
}

void Obstacle::OnContactStay(const ov::Contact& contact) {
    if (!IsPlayer(contact) || isGameOver || isDefensingBuff) return;
    Gamemanager* gm = Gamemanager::Instance();
    if (gm && gm->gameStart) EndRun();
}

OV_REGISTER_COMPONENT(Obstacle, [](ov::TypeBuilder<Obstacle>& t) {
    t.Field("isGameOver", &Obstacle::isGameOver).Field("isDefensingBuff", &Obstacle::isDefensingBuff);
});
