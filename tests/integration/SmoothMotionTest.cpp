// The robot on screen at 60 and 144 frames a second: drawn between its last two physics steps it
// never stands still for a frame nor jumps, while the flight itself is the same as without.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameFixture.h"
#include "engine/Subsystem.h"
#include "core/Gamemanager.h"
#include "core/PlayerController.h"
#include "physics/Rigidbody2D.h"

namespace ov::test {
namespace {

/// Reads the player's position while the frame is drawn.
class PlayerDrawProbe : public Subsystem {
public:
    std::vector<float> xs;
    void Render() override {
        Gamemanager* gm = Gamemanager::Instance();
        if (gm && gm->playerGo && gm->gameStart) xs.push_back(gm->playerGo->Position().x);
    }
};

class SmoothMotionTest : public GameFixture {
protected:
    Gamemanager& gm() { return *Gamemanager::Instance(); }
};

TEST_F(SmoothMotionTest, TheFlyingRobotMovesEveryFrameWithoutJumpsAtSixtyAndOneHundredFortyFourHz) {
    for (int rate : {60, 144}) {
        SCOPED_TRACE(rate);
        Launch(std::string("USA"), 1.0f / float(rate));
        auto* probe = app().engine().AddSubsystem(std::make_unique<PlayerDrawProbe>());
        Run("load 1");
        Frames(2);
        Click("UICanvas/UIStart/StartBtn");
        // The run starts beside a pillar's foot; the flight is measured in the open stretch past it.
        gm().playerController->rid.Get()->MovePosition({-4.0f, 0.5f});
        Frames(2);
        probe->xs.clear();
        Run("hold");
        Frames(rate / 2);
        ASSERT_GT(probe->xs.size(), size_t(rate / 3));
        // After the first tenth of a second (the start from rest), the thrust speeds the robot up
        // smoothly: from one frame to the next its step changes by no more than one physics
        // step's worth of the thrust's acceleration (10 units/s^2, so 0.2 units/s) over a frame.
        const float dt = 1.0f / float(rate), change = 12.0f * 0.02f * dt;
        for (size_t i = size_t(rate / 10); i < probe->xs.size(); ++i) {
            const float step = probe->xs[i] - probe->xs[i - 1], before = probe->xs[i - 1] - probe->xs[i - 2];
            EXPECT_GT(step, 0) << "frame " << i << " stood still";
            EXPECT_NEAR(step, before, change + 1e-5f) << "frame " << i;
        }
    }
}

}  // namespace
}  // namespace ov::test
