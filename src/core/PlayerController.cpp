#include "core/PlayerController.h"

#include "core/AccessibilitySettings.h"

#include <memory>

#include "core/BuffManager.h"
#include "core/Gamemanager.h"
#include "engine/Engine.h"
#include "anim/FeedbackPlayer.h"
#include "input/Input.h"
#include "time/Time.h"
#include "time/Tweens.h"
#include "anim/Animator.h"
#include "audio/AudioManager.h"
#include "physics/PhysicsMaterial2D.h"
#include "physics/PolygonCollider2D.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "presentation/EffectManager.h"
#include "presentation/VibrationManager.h"
#include "templates/TypeRegistry.h"

void PlayerController::OnCreate() {
    rid = gameObject().GetComponent<ov::Rigidbody2D>();
    if (auto* poly = gameObject().GetComponent<ov::PolygonCollider2D>()) {
        // The shared material of the template's path (loaded now if need be), or one of its own
        // when the collider names none.
        std::shared_ptr<ov::PhysicsMaterial2D> material = poly->SharedMaterial();
        if (!material) {
            material = std::make_shared<ov::PhysicsMaterial2D>();
            poly->SetSharedMaterial(material);
        }
        material->bounciness = 0.2f;
        material->friction = 0;
    }
    if (ov::Rigidbody2D* body = rid.Get()) body->SetBodyType(ov::RigidbodyType2D::Static);
}

void PlayerController::OnStart() {
    // The body is still static here, so a static body drops this velocity and the run starts
    // from rest when GameStart makes the body dynamic. Every recorded trace was flown from that
    // rest, so the start speed must not be carried into the run.
    SetSpeed(speedH, initialVH);
    Gamemanager* gm = Gamemanager::Instance();
    if (BuffManager* buff = gm ? gm->BuffManagerComp.Get() : nullptr) buff->InitBuff();
    SetBuff();
}

void PlayerController::OnFixedUpdate() {
    const Gamemanager* gm = Gamemanager::Instance();
    if (gm && gm->gameStart && !gm->isGamePause) MovementControll();
}

bool PlayerController::ThrustHeld(bool pressed) {
    if (!AccessibilitySettings::ToggleThrust()) return pressed;
    // Each new press switches the thrust on or off; the press that started the run is still
    // down when the first step comes and does not count (pressedBefore_ starts true).
    if (pressed && !pressedBefore_) thrustLatched_ = !thrustLatched_;
    pressedBefore_ = pressed;
    return thrustLatched_;
}

void PlayerController::MovementControll() {
    ov::Rigidbody2D* body = rid.Get();
    if (!body) return;
    const float dt = ov::Time::kFixedDelta;
    const ov::Vec2 v = body->velocity();
    const ov::Input* input = ov::Engine::Get().Find<ov::Input>();
    Gamemanager* gm = Gamemanager::Instance();
    const bool thrust = ThrustHeld(input && input->GetButton("Fire1"));
    thrustSteps_.push_back(thrust ? 1 : 0);
    if (thrust) {
        curSpeedV = v.y + dt * accelerateV * speedV;
        float a = dt * accelerateH * speedH;
        // Thrust against a fast leftward bounce pulls the flyer round ten times as hard.
        if (v.x < -10) a = 10 * a;
        curSpeedH = v.x + a;
        SetSpeed(curSpeedH, curSpeedV);
        SetFlameAlpha(1);
        if (!isPressed) {
            if (ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>()) audio->PlaySound("missile", 1);
            isPressed = true;
        }
        SetEffect();
        SetVibration();
        return;
    }
    curSpeedH = v.x - dt * accelerateH * speedH;
    if (!(curSpeedH > speedH)) curSpeedH = speedH;
    SetSpeed(curSpeedH, v.y);
    SetFlameAlpha(0);
    if (ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>()) audio->StopAllOfSound("missile");
    isPressed = false;
    if (::VibrationManager* vib = gm ? gm->VibrationManager.Get() : nullptr) vib->StopVibrationTimer();
}

void PlayerController::SetFlameAlpha(float alpha) {
    for (ov::SpriteRenderer* flame : {fireL.Get(), fireR.Get()})
        if (flame) flame->color.a = alpha;
}

void PlayerController::SetSpeed(float h, float v) {
    if (ov::Rigidbody2D* body = rid.Get()) body->SetVelocity({h, v});
}

void PlayerController::SetRigidBodyState(ov::RigidbodyType2D type) {
    if (ov::Rigidbody2D* body = rid.Get()) body->SetBodyType(type);
}

void PlayerController::SetGamePause(bool isPause) {
    ov::Rigidbody2D* body = rid.Get();
    if (!body) return;
    if (isPause) {
        pauseVelocity = body->velocity();
        body->SetBodyType(ov::RigidbodyType2D::Static);
        StopThrustSound();
    } else {
        body->SetBodyType(ov::RigidbodyType2D::Dynamic);
        body->SetVelocity(pauseVelocity);
    }
}

void PlayerController::SetGameOverPlayerAction() {
    if (ov::Rigidbody2D* body = rid.Get()) {
        body->SetVelocity({0, 0});
        body->SetConstraints(ov::RigidbodyConstraints2D::None);
    }
    if (ov::Animator* anim = playerAnimator.Get()) anim->SetEnabled(false);
    for (ov::SpriteRenderer* flame : {fireL.Get(), fireR.Get()})
        if (flame) flame->gameObject().SetActive(false);
    if (auto* poly = gameObject().GetComponent<ov::PolygonCollider2D>()) poly->SetSharedMaterial(nullptr);
    StopThrustSound();
    PlayerDead();
}

void PlayerController::StopThrustSound() {
    // The thrust sound loops for as long as a press lasts; a run that ends or pauses mid-press
    // no longer applies input, so nothing else would ever stop it. The next press starts it anew.
    if (ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>()) audio->StopAllOfSound("missile");
    isPressed = false;
}

void PlayerController::PlayerDead() {
    // The death feedback flashes the screen and shakes the camera: left out for reduced motion.
    if (ov::FeedbackPlayer* feedbacks = DeadFeedbacks.Get(); feedbacks && !AccessibilitySettings::ReducedMotion())
        feedbacks->PlayFeedbacks();
    if (ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>()) audio->PlaySound("Dog Cries 4", 1);
}

void PlayerController::FinishAnim(ov::GameObject* door) {
    StopThrustSound();
    ov::Tweens& tweens = ov::Engine::Get().tweens();
    if (door) tweens.MoveTo(&gameObject(), door->Position(), 1.0f);
    for (const auto& handle : spriteList) {
        ov::SpriteRenderer* sprite = handle.Get();
        if (!sprite) continue;
        ov::Handle<ov::SpriteRenderer> h(sprite);
        tweens.AlphaTo(
            sprite, [h] { return h ? h->color : ov::Color{}; },
            [h](ov::Color c) {
                if (h) h->color = c;
            },
            0.0f, 1.0f);
    }
}

void PlayerController::ThroughBlackHole() {
    ov::Rigidbody2D* body = rid.Get();
    if (!body) return;
    const ov::Vec3 p = gameObject().Position();
    body->MovePosition({p.x + 2.5f, p.y});
}

void PlayerController::SetBuff() {
    Gamemanager* gm = Gamemanager::Instance();
    BuffManager* buff = gm ? gm->BuffManagerComp.Get() : nullptr;
    if (buff && buff->HasDefense()) buff->AddDefenseBuffInstance();
}

void PlayerController::SetEffect() {
    Gamemanager* gm = Gamemanager::Instance();
    EffectManager* fx = gm ? gm->EffectManagerComp.Get() : nullptr;
    const ov::Input* input = ov::Engine::Get().Find<ov::Input>();
    const ov::Camera* cam = ov::Camera::Main();
    // The ripple answers a touch where it is; thrust from a key or a controller button has no
    // place on the screen, so it shows none (not one where the mouse last was).
    if (fx && input && cam && input->PointerHeld()) fx->ShowClickEffect(cam->ScreenToWorld(input->PointerPosition()));
}

void PlayerController::SetVibration() {
    Gamemanager* gm = Gamemanager::Instance();
    ::VibrationManager* vib = gm ? gm->VibrationManager.Get() : nullptr;
    const ov::Rigidbody2D* body = rid.Get();
    if (vib && body) vib->SetPlayerFlyingVibration(body->velocity().Length() * 9 / 100);
}

OV_REGISTER_COMPONENT(PlayerController, [](ov::TypeBuilder<PlayerController>& t) {
    t.Field("rid", &PlayerController::rid)
        .Field("speedV", &PlayerController::speedV)
        .Field("curSpeedV", &PlayerController::curSpeedV)
        .Field("accelerateV", &PlayerController::accelerateV)
        .Field("speedH", &PlayerController::speedH)
        .Field("curSpeedH", &PlayerController::curSpeedH)
        .Field("accelerateH", &PlayerController::accelerateH)
        .Field("pauseVelocity", &PlayerController::pauseVelocity)
        .Field("initialVH", &PlayerController::initialVH)
        .Field("spriteList", &PlayerController::spriteList)
        .Field("playerAnimator", &PlayerController::playerAnimator)
        .Field("fireL", &PlayerController::fireL)
        .Field("fireR", &PlayerController::fireR)
        .Field("isPressed", &PlayerController::isPressed)
        .Field("BuffRoot", &PlayerController::BuffRoot)
        .Field("DeadFeedbacks", &PlayerController::DeadFeedbacks);
    t.Method("SetGamePause", &PlayerController::SetGamePause);
    t.Method("SetGameOverPlayerAction", &PlayerController::SetGameOverPlayerAction);
    t.Method("ThroughBlackHole", &PlayerController::ThroughBlackHole);
    t.Method("PlayerDead", &PlayerController::PlayerDead);
});
