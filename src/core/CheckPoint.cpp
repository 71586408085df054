#include "core/CheckPoint.h"

#include <string>

#include "engine/Engine.h"
#include "audio/AudioManager.h"
#include "core/Gamemanager.h"
#include "core/LevelController.h"
#include "physics/Collider.h"
#include "templates/TypeRegistry.h"

namespace {

void UpdateProgress(Gamemanager& gm, int sectionId, int totalSections) {
    // A level template that forgets its section count must not put infinity on the bar.
    const float progress = totalSections > 0 ? static_cast<float>(sectionId) / static_cast<float>(totalSections) : 1.0f;
    gm.ShowLevelProgress(progress);
}

}  // namespace

void CheckPoint::OnTriggerEnter(ov::Collider& other) {
    if (other.gameObject().tag != "Player") return;
    Gamemanager* gm = Gamemanager::Instance();
    LevelController* level = gm ? gm->levelController.Get() : nullptr;
    if (!level || sectionId != level->curSectionId) return;
    if (isFinal) {
        // A body tumbling after a game over, or one already at the door, cannot finish again.
        if (!gm->gameStart) return;
        UpdateProgress(*gm, sectionId, level->totalSections);
        level->LevelFinish();
        return;
    }
    UpdateProgress(*gm, sectionId, level->totalSections);
    gm->ShowCheckpointSplit();
    // A short chime for a section passed; the door has its own fanfare.
    if (ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>()) audio->PlaySound("checkpoint", 1);
    DealRoomShow();
}

ov::GameObject* CheckPoint::FindSection(int id) const {
    const std::string name = "Section" + std::to_string(id);
    ov::GameObject* parent = gameObject().Parent();
    ov::GameObject* grand = parent ? parent->Parent() : nullptr;
    if (grand)
        if (ov::GameObject* s = grand->FindChild(name)) return s;
    ov::GameObject* great = grand ? grand->Parent() : nullptr;
    return great ? great->FindChild(name) : nullptr;
}

void CheckPoint::DealRoomShow() {
    if (ov::GameObject* done = FindSection(sectionId)) done->SetActive(false);
    if (ov::GameObject* next = FindSection(sectionId + 1)) next->SetActive(true);
    Gamemanager* gm = Gamemanager::Instance();
    if (LevelController* level = gm ? gm->levelController.Get() : nullptr) level->NextSection(addCameraPos);
}

OV_REGISTER_COMPONENT(CheckPoint, [](ov::TypeBuilder<CheckPoint>& t) {
    t.Field("sectionId", &CheckPoint::sectionId)
        .Field("isFinal", &CheckPoint::isFinal)
        .Field("addCameraPos", &CheckPoint::addCameraPos);
});
