// The run timer against the frame rate, and a run held when the window loses focus: the same
// flight counts the same ticks at 30, 60 and 120 frames a second, and a run in progress pauses
// on focus loss or a minimise while menus stay as they are.
#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"
#include "core/Gamemanager.h"
#include "core/PlayerController.h"
#include "physics/Rigidbody2D.h"
#include "screens/UILevelMain.h"
#include "screens/UIManager.h"

namespace ov::test {
namespace {

class RunTimerAndFocusTest : public GameFixture {
protected:
    Gamemanager& gm() { return *Gamemanager::Instance(); }
    UILevelMain* hud() { return gm().UIManagerComp->GetUILevelMainComp(); }

    void LoadAndStart(int level) {
        Run("load " + std::to_string(level));
        Frames(2);
        ASSERT_TRUE(Exists("UICanvas/UIStart"));
        Click("UICanvas/UIStart/StartBtn");
        ASSERT_TRUE(gm().gameStart);
    }
};

TEST_F(RunTimerAndFocusTest, TheSameFlightCountsTheSameTicksAtThirtySixtyAndOneHundredTwentyFps) {
    // Tap, then let the robot fall until an obstacle ends the run: the physics steps are the
    // same at every frame rate, and so must be the time.
    struct Outcome {
        int ticks = 0;
        int steps = 0;
        Vec3 at{};
    };
    std::vector<Outcome> outcomes;
    for (int rate : {30, 60, 120}) {
        SCOPED_TRACE(rate);
        Launch(std::string("USA"), 1.0f / float(rate));
        LoadAndStart(1);
        Run("release");
        ASSERT_TRUE(WaitFor([&] { return !gm().gameStart; }, rate * 12)) << "no obstacle ended the fall";
        UILevelMain* h = hud();
        ASSERT_NE(h, nullptr);
        outcomes.push_back({h->GetTimerCount(), h->levelMainTimer.steps, gm().playerGo->Position()});
        EXPECT_GE(outcomes.back().ticks, 30) << "the fall takes a while";
        EXPECT_EQ(outcomes.back().ticks, outcomes.back().steps * 6 / 5);
    }
    ASSERT_EQ(outcomes.size(), 3u);
    for (const Outcome& o : outcomes) {
        EXPECT_EQ(o.steps, outcomes[0].steps);
        EXPECT_EQ(o.ticks, outcomes[0].ticks);
    }
}

TEST_F(RunTimerAndFocusTest, LosingFocusOrMinimisingPausesARunInProgress) {
    for (const char* event : {"focus-lost", "minimized"}) {
        SCOPED_TRACE(event);
        Launch();
        LoadAndStart(1);
        Run("hold");
        Frames(20);
        Run(std::string("window ") + event);
        Frames(1);
        EXPECT_TRUE(gm().isGamePause);
        EXPECT_TRUE(Exists("UICanvas/UILevelPause"));
        EXPECT_EQ(gm().playerController->rid->bodyType(), RigidbodyType2D::Static);
        Frames(1);
        const int held = hud()->GetTimerCount();
        const Vec3 where = gm().playerGo->Position();
        Run("window focus-gained");
        Run("window restored");
        Frames(60);
        EXPECT_EQ(hud()->GetTimerCount(), held) << "coming back does not resume by itself";
        EXPECT_EQ(gm().playerGo->Position(), where);
        Run("release");
        Click("UICanvas/UILevelPause/Panel/ResumeBtn");
        Frames(12);
        EXPECT_FALSE(gm().isGamePause);
        EXPECT_GT(hud()->GetTimerCount(), held);
    }
}

TEST_F(RunTimerAndFocusTest, FocusLossChangesNothingOnMenusOrBeforeTheTap) {
    Run("window focus-lost");
    Frames(2);
    EXPECT_TRUE(Exists("UICanvas/UIMain"));
    EXPECT_FALSE(gm().isGamePause);

    Run("load 1");
    Frames(2);
    Run("window minimized");
    Frames(2);
    EXPECT_TRUE(Exists("UICanvas/UIStart")) << "the tap-to-start overlay waits as it was";
    EXPECT_FALSE(Exists("UICanvas/UILevelPause"));
    EXPECT_FALSE(gm().isGamePause);
}

TEST_F(RunTimerAndFocusTest, TheWindowCommandRejectsAnUnknownEvent) {
    const JsonDocument answer = Try("window sideways");
    EXPECT_FALSE(answer.Root().Get("ok").AsBool());
}

}  // namespace
}  // namespace ov::test
