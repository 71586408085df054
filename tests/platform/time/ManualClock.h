#pragma once
// A game clock advanced by hand the way the engine advances its own each frame, for driving
// timers and tweens without an engine.
#include "time/Time.h"

namespace ov::test {

struct ManualClock {
    Time time;

    /// One frame of DT unscaled seconds.
    void Advance(float dt) {
        ++time.frameCount;
        time.unscaledDeltaTime = dt;
        time.unscaledTime += dt;
        time.deltaTime = dt * time.timeScale;
        time.time += time.deltaTime;
    }
};

}  // namespace ov::test
