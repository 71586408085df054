/*
 * Passes a checkpoint's event on to the game manager. NextSection counts the section, then sets
 * the camera's next place and sends the player through; LevelFinish stops the timer, finishes the
 * level and shows the effect. Each partner object is tested before use.
 */
#include "core/LevelController.h"

#include "core/Gamemanager.h"
#include "core/PlayerController.h"
#include "render/Camera.h"
#include "presentation/EffectManager.h"
#include "templates/TypeRegistry.h"

void LevelController::NextSection(ov::Vec3 addCameraPos) {
    // Counted before the manager is looked up, so the number is right even without one.
    curSectionId += 1;
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    gm->SetNextSectionCameraPos(addCameraPos);
    if (PlayerController* player = gm->playerController.Get()) player->ThroughBlackHole();
}

void LevelController::LevelFinish() {
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    // The recorded time stops at the moment of crossing, before anything else happens.
    gm->PauseRunTimer();
    gm->LevelFinish();
    EffectManager* fx = gm->EffectManagerComp.Get();
    ov::Camera* cam = ov::Camera::Main();
    // The effect is placed by the local position of the camera's parent; a camera without a parent
    // gets no effect.
    ov::GameObject* container = cam ? cam->gameObject().Parent() : nullptr;
    if (fx && container) fx->ShowLevelFinishEffect(container->localPosition());
}

OV_REGISTER_COMPONENT(LevelController, [](ov::TypeBuilder<LevelController>& t) {
    t.Field("curSectionId", &LevelController::curSectionId)
        .Field("totalSections", &LevelController::totalSections)
        .Field("door", &LevelController::door)
        .Field("title", &LevelController::title);
    t.Method("LevelFinish", &LevelController::LevelFinish);
});
