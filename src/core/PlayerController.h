#pragma once
// The flyer: a 2D body driven by one touch. Held, it accelerates up and to the right with both
// flames lit, the thrust sound and haptic pulses; released, it drifts right at a floor speed and
// falls. It also freezes for the pause screen, tumbles at game over, jumps through the black
// hole between sections and walks into the door at the end.
#include <cstdint>
#include <vector>

#include "scene/Component.h"
#include "scene/GameObject.h"
#include "base/Math.h"
#include "templates/ComponentType.h"
#include "physics/Rigidbody2D.h"

namespace ov {
class Animator;
class FeedbackPlayer;
class SpriteRenderer;
}  // namespace ov

class PlayerController : public ov::Component {
    OV_COMPONENT(PlayerController)
public:
    ov::Handle<ov::Rigidbody2D> rid;
    float speedV = 5;
    float curSpeedV = 1;
    float accelerateV = 2;
    float speedH = 1;
    float curSpeedH = 1;
    float accelerateH = 10;
    ov::Vec2 pauseVelocity{0, 0};
    float initialVH = 2;
    std::vector<ov::Handle<ov::SpriteRenderer>> spriteList;
    ov::Handle<ov::Animator> playerAnimator;
    ov::Handle<ov::SpriteRenderer> fireL;
    ov::Handle<ov::SpriteRenderer> fireR;
    bool isPressed = false;
    ov::Handle<ov::GameObject> BuffRoot;
    ov::Handle<ov::FeedbackPlayer> DeadFeedbacks;

    void MovementControll();
    void SetSpeed(float curSpeedH, float curSpeedV);
    void SetRigidBodyState(ov::RigidbodyType2D type);
    void SetGamePause(bool isPause);
    void SetGameOverPlayerAction();
    /// Whether thrust applies this step, given whether the thrust input is down: the input
    /// itself, or with toggle thrust on, a state that each new press switches.
    bool ThrustHeld(bool pressed);
    /// Whether thrust applied, one entry a step of this player's run: what a leaderboard replays.
    const std::vector<uint8_t>& ThrustSteps() const { return thrustSteps_; }
    /// Stops the looping thrust sound and re-arms its start for the next press.
    void StopThrustSound();
    void PlayerDead();
    void FinishAnim(ov::GameObject* door);
    void ThroughBlackHole();
    void SetBuff();
    void SetEffect();
    void SetVibration();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;

private:
    void SetFlameAlpha(float alpha);

private:
    bool thrustLatched_ = false;
    bool pressedBefore_ = true;
    std::vector<uint8_t> thrustSteps_;
};
