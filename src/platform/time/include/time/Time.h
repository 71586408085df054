#pragma once
// The engine clock. Game code reads time only from here, never from the wall clock.
#include <cstdint>

namespace ov {

class Time {
public:
    /// Fixed step length in scaled seconds, and the most steps one frame may run.
    static constexpr float kFixedDelta = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    /// Scaled seconds since start, and of this frame.
    double time = 0;
    float deltaTime = 0;
    /// Seconds since start and of this frame, ignoring the time scale.
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    /// Scaled time at the current fixed step.
    double fixedTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    /// How far the frame has gone into the next fixed step, 0 to 1: the game time not yet
    /// stepped, in steps. Drawing places moving bodies by it.
    float fixedStepFraction = 0;
    /// True while the fixed steps of a frame run.
    bool inFixedStep = false;

    /// The running engine's clock (a default clock when no engine runs, for unit tests).
    static Time& Current();
};

}  // namespace ov
