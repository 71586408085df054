// The window loop skips frames while the engine says nothing moves. That is only sound if the
// skipped frames would have drawn the same picture: headless, where every frame runs, a screen
// the engine calls idle must not change for as long as it says, and whatever moves on its own
// (a toast, a level in play, a hint breathing) must keep frames coming.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "GameFixture.h"
#include "render/Renderer.h"
#include "time/Timers.h"
#include "screens/PopUpTipsManager.h"
#include "screens/UIPulse.h"

namespace ov::test {
namespace {

class IdleFramesTest : public GameFixture {
protected:
    double Idle() { return engine().IdleWait(); }

    /// The current frame as PNG bytes.
    std::string Picture() {
        const std::filesystem::path file = dir().path() / "frame.png";
        EXPECT_TRUE(engine().Require<Renderer>().SaveScreenshot(file));
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// Runs frames until the engine has said "idle" for a few frames in a row; false when it
    /// never does within SECONDS of game time.
    bool SettleUntilIdle(double seconds) {
        const int frames = static_cast<int>(seconds * 120);
        int quiet = 0;
        for (int i = 0; i < frames && quiet < 3; ++i) {
            Frames(1);
            quiet = Idle() > 0.1 ? quiet + 1 : 0;
        }
        return quiet >= 3;
    }

    /// At an idle frame: the frames the loop would skip (up to a second of them) draw nothing new.
    void ExpectStillWhileIdle(const std::string& what) {
        const double wait = std::min(Idle(), 1.0);
        ASSERT_GT(wait, 0.1) << what;
        const std::string before = Picture();
        Run("seconds " + std::to_string(wait - 1.0 / 120));
        EXPECT_TRUE(Picture() == before) << what << ": the picture changed while the engine said nothing moves";
    }

    /// Over a second, every frame asks for the next.
    void ExpectBusyFor(double seconds, const std::string& what) {
        for (int i = 0; i < static_cast<int>(seconds * 120); ++i) {
            Frames(1);
            ASSERT_EQ(Idle(), 0.0) << what << ": frame " << i << " let the loop wait";
        }
    }
};

TEST_F(IdleFramesTest, MenusLeftAloneGoIdleAndStayAsTheyAre) {
    struct Case {
        const char* what;
        const char* open;  // clicked from the home screen; empty: the home screen itself
        const char* shown;
    };
    const Case cases[] = {
        {"home screen", "", "UICanvas/UIMain"},
        {"settings", "UICanvas/UIMain/SettingBtn", "UICanvas/UISetting"},
        {"chapter selection", "UICanvas/UIMain/PlayBtn", "UICanvas/UILevelChoose"},
    };
    for (const Case& c : cases) {
        Launch();
        if (*c.open) Click(c.open);
        ASSERT_TRUE(SettleUntilIdle(15)) << c.what << " never lets the loop wait";
        EXPECT_TRUE(Exists(c.shown)) << c.what;
        ExpectStillWhileIdle(c.what);
    }
}

// The confetti at the door is the level complete screen's beat, not a rain for as long as the
// screen stays up: a made level's (flown by steady bursts) goes idle when the last piece falls.
TEST_F(IdleFramesTest, TheLevelCompleteScreenGoesIdleOnceItsConfettiHasFallen) {
    Run("editor new 2");
    Run("editor fly");
    FlySteadyBurstsToTheDoor();
    ASSERT_TRUE(Exists("UICanvas/UILevelFinish")) << "the flight reached the door";
    ExpectBusyFor(2, "the confetti falling");
    ASSERT_TRUE(SettleUntilIdle(10)) << "the level complete screen never lets the loop wait";
    ExpectStillWhileIdle("the level complete screen");
}

TEST_F(IdleFramesTest, ABreathingHintAsksForFramesAtItsOwnRateNotTheDisplays) {
    Frames(240);  // the home screen's entrance is over; its hints breathe for a few seconds more
    int atDisplayRate = 0;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        const double wait = Idle();
        ASSERT_LE(wait, 1.0 / UIPulse::kFramesPerSecond + 1e-9) << "frame " << i << ": the breath stopped asking";
        atDisplayRate += wait <= 1.0 / 120;  // something else due at once (a timer) may ask too
    }
    EXPECT_LT(atDisplayRate, 24) << "the breath asks for every frame of the display";
}

TEST_F(IdleFramesTest, ALevelKeepsFramesComingFromItsLoadThroughItsRun) {
    Run("load 1");
    ExpectBusyFor(0.25, "the tap-to-start screen");
    Click("UICanvas/UIStart/StartBtn");
    ExpectBusyFor(0.15, "a level in play");
}

TEST_F(IdleFramesTest, AToastKeepsFramesComingUntilItHasGone) {
    ASSERT_TRUE(SettleUntilIdle(15));
    PopUpTipsManager* toasts = engine().scene().FindObjectOfType<PopUpTipsManager>();
    ASSERT_NE(toasts, nullptr);
    toasts->ShowPopUpTips("Saved");
    ExpectBusyFor(0.5, "a rising toast");
    ASSERT_TRUE(SettleUntilIdle(15)) << "the toast never ends";
    ExpectStillWhileIdle("after the toast");
}

TEST_F(IdleFramesTest, ATimerDueLaterWakesTheLoopInTime) {
    ASSERT_TRUE(SettleUntilIdle(15));
    bool fired = false;
    engine().timers().After(0.4f, [&] { fired = true; });
    Frames(1);
    EXPECT_NEAR(Idle(), 0.4 - 1.0 / 120, 1e-3) << "the loop may wait until the timer is due, not longer";
    engine().time().timeScale = 0.5f;
    EXPECT_NEAR(Idle(), 2 * (0.4 - 1.0 / 120), 2e-3) << "scaled time runs at half speed";
    engine().time().timeScale = 1;
    EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace ov::test
