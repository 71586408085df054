#pragma once
// A small play scene: the camera container with the main camera, "Manager" with the buff,
// haptics and effect managers, the level root "Level" and the game manager, plus templates for
// the player and a level written into the temp assets folder. Physics, input and haptics run as
// subsystems of the test engine, so contacts and triggers arrive as they do in the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/BuffManager.h"
#include "core/Gamemanager.h"
#include "core/LevelController.h"
#include "core/PlayerController.h"
#include "platform/CoreFixture.h"
#include "anim/FeedbackPlayer.h"
#include "input/Input.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "render/Camera.h"
#include "services/Haptics.h"
#include "presentation/EffectManager.h"
#include "presentation/VibrationManager.h"

namespace ov::test {

// The flyer: no gravity so that tests place it and it stays, a square collider, two flames,
// a body sprite, the buff anchor, an animator and a death feedback that only vibrates.
inline const char* kPlayerTemplate = R"({
  "name": "Player", "tag": "Player",
  "components": [
    {"type": "Rigidbody2D", "gravityScale": 0, "constraints": "FreezeRotation"},
    {"type": "PolygonCollider2D", "points": [[-0.3, -0.3], [0.3, -0.3], [0.3, 0.3], [-0.3, 0.3]]},
    {"type": "Animator", "states": [{"name": "Fly", "clip": {"duration": 1, "loop": true, "tracks": [
      {"target": "Body", "property": "rotation", "keys": [[0, 0], [1, 10]]}]}}]},
    {"type": "FeedbackPlayer", "feedbacks": [{"type": "Haptic", "pattern": "Failure"}]},
    {"type": "PlayerController", "fireL": "FireL", "fireR": "FireR", "spriteList": ["Body", "FireL"],
     "playerAnimator": "", "BuffRoot": "BuffRoot", "DeadFeedbacks": ""}],
  "children": [
    {"name": "Body", "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 1]}]},
    {"name": "FireL", "components": [{"type": "SpriteRenderer", "color": [1, 0.5, 0, 0.5]}]},
    {"name": "FireR", "components": [{"type": "SpriteRenderer", "color": [1, 0.5, 0, 0.5]}]},
    {"name": "BuffRoot"}]
})";

// The shield visual, with the bool "Destroy" moving it from "Idle" to "Destroy".
inline const char* kShieldTemplate = R"({
  "name": "DefenseBuff",
  "components": [
    {"type": "SpriteRenderer"},
    {"type": "Animator",
     "states": [{"name": "Idle", "clip": {"duration": 1, "loop": true}},
                {"name": "Destroy", "clip": {"duration": 0.5, "tracks": [
                  {"property": "alpha", "keys": [[0, 1], [0.5, 0]]}]}}],
     "transitions": [{"from": "Idle", "to": "Destroy", "bool": "Destroy", "value": true}]}]
})";

class GameplayFixture : public CoreFixture {
protected:
    EngineParts Parts() const override { return {EnginePart::Input, EnginePart::Physics, EnginePart::Haptics}; }
    void SetUp() override {
        CoreFixture::SetUp();
        MonoSingleton<Gamemanager>::ResetForTests();
        input = engine().Find<Input>();
        physics = engine().Find<PhysicsWorld>();
        haptics = engine().Find<Haptics>();
        WriteTemplate("Prefabs/Player", kPlayerTemplate);
        WriteTemplate("Prefabs/Buff/DefenseBuff", kShieldTemplate);

        GameObject* container = scene().CreateObject("Main Camera Container");
        container->SetLocalPosition({0, 0.54f, -10});
        GameObject* cam = scene().CreateObject("Main Camera", container);
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        GameObject* manager = scene().CreateObject("Manager");
        buff = manager->AddComponent<BuffManager>();
        vibration = manager->AddComponent<VibrationManager>();
        effects = manager->AddComponent<EffectManager>();
        scene().CreateObject("Level");
        gm = scene().CreateObject("Gamemanager")->AddComponent<Gamemanager>();
        ASSERT_EQ(Gamemanager::Instance(), gm);
        // The game manager finds these itself; set them again so the tests do not depend on
        // how it looks them up.
        gm->cameraRoot = container;
        gm->BuffManagerComp = buff;
        gm->VibrationManager = vibration;
        gm->EffectManagerComp = effects;
        gm->GridRoot = scene().Find("Level");
        Log::TakeCaptured();
    }
    void TearDown() override {
        CoreFixture::TearDown();
        MonoSingleton<Gamemanager>::ResetForTests();
    }

    /// A new player at POS, wired into the game manager as LoadLevel does.
    PlayerController* SpawnPlayer(Vec2 pos = {0, 0}) {
        GameObject* go = templates().Instantiate("Prefabs/Player", scene());
        EXPECT_NE(go, nullptr) << Log::TakeCaptured();
        if (!go) return nullptr;
        go->SetLocalPosition({pos.x, pos.y, 0});
        gm->playerGo = go;
        gm->playerController = go->GetComponent<PlayerController>();
        return gm->playerController.Get();
    }

    /// An instance of the level template TEXT under the level root, wired into the game manager.
    LevelController* SpawnLevel(const std::string& text) {
        WriteTemplate("Prefabs/Level/Level1", text);
        GameObject* go = templates().Instantiate("Prefabs/Level/Level1", scene(), gm->GridRoot.Get());
        EXPECT_NE(go, nullptr) << Log::TakeCaptured();
        if (!go) return nullptr;
        gm->levelGo = go;
        gm->levelController = go->GetComponent<LevelController>();
        return gm->levelController.Get();
    }

    /// The running state after a tap: flags set and the body dynamic, as GameStart leaves them.
    void StartRun(PlayerController& player) {
        gm->gameStart = true;
        gm->isGamePause = false;
        player.SetRigidBodyState(RigidbodyType2D::Dynamic);
    }

    /// One frame holding exactly one fixed step.
    void Step(int n = 1) { Frames(n, Time::kFixedDelta); }

    Input* input = nullptr;
    PhysicsWorld* physics = nullptr;
    Haptics* haptics = nullptr;
    BuffManager* buff = nullptr;
    VibrationManager* vibration = nullptr;
    EffectManager* effects = nullptr;
    Gamemanager* gm = nullptr;
};

}  // namespace ov::test
