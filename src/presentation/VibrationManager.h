#pragma once
// Haptic feedback for play: short pulses while the player flies (the first of a press strong,
// then at most one every 0.25 s), a heavy impact when a shield absorbs a hit, a failure pattern.
#include "scene/Component.h"
#include "time/Timers.h"
#include "templates/ComponentType.h"

class VibrationManager : public ov::Component {
    OV_COMPONENT(VibrationManager)
public:
    bool canVibration = true;
    bool isFirst = true;
    ov::TimerHandle vibrationTimer;

    void SetPlayerFlyingVibration(float intensity);
    void StopVibrationTimer();
    void SetDefenseCollisionlVibration();
    void SetFailVibration();

protected:
    void OnCreate() override;
};
