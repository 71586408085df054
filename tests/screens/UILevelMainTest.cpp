// The HUD: its title and zeroed time on creation, the run timer's count (ticks of 1/60 s of the
// game time its physics steps cover, whatever the frame rate; standing still while paused), and
// the progress animation of a checkpoint.
#include "ScreensFixture.h"

#include "time/Timers.h"
#include "time/Tweens.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "screens/UILevelMain.h"
#include "screens/UILevelPause.h"

namespace ov::test {
namespace {

// The numbers below follow from one rule: a physics step covers 0.02 s, which is 1.2 ticks, and
// the count is steps * 6 / 5 in whole numbers.
class UILevelMainTest : public ScreensFixture {
protected:
    /// A HUD for LEVEL after its first update.
    UILevelMain& Hud(int level = 12) {
        // When a HUD is already up, the show call keeps it, so a second Hud() in one test returns
        // the same object with its old count. Tests that loop call ResetSlider for that reason.
        gm().currentLevel = level;
        screens().ShowUILevelMain();
        Frame();
        UILevelMain* hud = screens().GetUILevelMainComp();
        EXPECT_NE(hud, nullptr) << Log::TakeCaptured();
        return *hud;
    }
    // The time is drawn twice, as text and as shadow, and both must change together. The format is
    // minutes, seconds and sixtieths: 61 ticks read 00:01:01.
    static void ExpectTime(const UILevelMain& hud, const std::string& text) {
        EXPECT_EQ(hud.curCountTime->text, text);
        EXPECT_EQ(hud.curCountTimeShadow->text, text);
    }
};

TEST_F(UILevelMainTest, AFreshHudShowsItsLevelAnEmptyBarAndZeroTime) {
    UILevelMain& hud = Hud(12);
    EXPECT_EQ(hud.curLevel->text, "LEVEL 12");
    EXPECT_EQ(hud.curLevelShadow->text, "LEVEL 12");
    EXPECT_EQ(hud.slider->value, 0);
    ExpectTime(hud, "00:00:00");
    EXPECT_EQ(hud.GetTimerCount(), 0);
    // The handle stays null until StartCountTime is first called.
    EXPECT_TRUE(hud.levelMainTimer.IsNull()) << "no run timer before the first start";
}

TEST_F(UILevelMainTest, SixtyOneTicksReadOneSecondAndOneSixtieth) {
    UILevelMain& hud = Hud();
    hud.StartCountTime();
    // A frame of 0.02 s holds one step, so 51 frames are 51 steps, and 51 * 6 / 5 gives 61.
    Frames(51, 0.02f);  // 1.02 s: 61.2 ticks
    EXPECT_EQ(hud.GetTimerCount(), 61);
    ExpectTime(hud, "00:01:01");
}

TEST_F(UILevelMainTest, OneSecondOfPlayIsSixtyTicksAtEveryFrameRate) {
    // A timer that ticks at most once a frame read 20 ticks at 20 Hz; the count follows game
    // time, so a slow machine neither loses time nor sets better records.
    for (int rate : {10, 20, 30, 60, 120, 144}) {
        // At 10 Hz a frame carries five steps; at 144 Hz a frame is shorter than a step, so many
        // frames carry none. Both arrive at 50 steps in one second, and 50 * 6 / 5 is 60.
        SCOPED_TRACE(rate);
        UILevelMain& hud = Hud();
        // The HUD is the one from the previous rate, so its steps and ticks have to go back to
        // zero before the next count.
        hud.ResetSlider();
        hud.StartCountTime();
        Frames(rate, 1.0f / float(rate));
        EXPECT_EQ(hud.levelMainTimer.steps, 50);
        EXPECT_EQ(hud.GetTimerCount(), 60);
        ExpectTime(hud, "00:01:00");
        // Holds the clock while the next round's Hud() runs its frame.
        hud.SetLevelMainTimerPause(true);
    }
}

TEST_F(UILevelMainTest, TheCountIsSixTicksForEveryFiveSteps) {
    const struct {
        int steps;
        int ticks;
    } cases[] = {{1, 1}, {2, 2}, {4, 4}, {5, 6}, {9, 10}, {10, 12}, {51, 61}, {3000, 3600}};
    // Rounding down applies to the total, not to each step: 4 steps are 4.8 ticks and read 4, 5
    // steps are exactly 6, and 9 steps are 10.8 and read 10. Adding one whole tick per step would
    // give 5 after five steps and fall further behind with every five.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        UILevelMain& hud = Hud();
        hud.ResetSlider();
        hud.StartCountTime();
        Frames(c.steps, 0.02f);
        hud.SetLevelMainTimerPause(true);
        EXPECT_EQ(hud.GetTimerCount(), c.ticks);
    }
}

TEST_F(UILevelMainTest, APausedTimerKeepsItsCountAndGoesOnFromIt) {
    UILevelMain& hud = Hud();
    hud.StartCountTime();
    Frames(25, 0.02f);
    hud.SetLevelMainTimerPause(true);
    // These frames last 0.75 s, about 45 ticks if the clock were running; the count has to stay at
    // the 30 that 25 steps gave.
    Frames(45);
    EXPECT_EQ(hud.GetTimerCount(), 30);
    hud.SetLevelMainTimerPause(false);
    Frames(13, 0.02f);  // 38 steps in all: 45.6 ticks
    EXPECT_EQ(hud.GetTimerCount(), 45);
    ExpectTime(hud, "00:00:45");
}

TEST_F(UILevelMainTest, TheNextStartReusesTheRunTimer) {
    UILevelMain& hud = Hud();
    hud.StartCountTime();
    Frames(5);
    hud.SetLevelMainTimerPause(true);
    // Zeroes the count but keeps both the timer and its pause, so a reloaded level does not count
    // before the player starts it. StartCountTime then lifts the pause.
    hud.ResetSlider();  // a restart, as the reload does
    EXPECT_EQ(hud.GetTimerCount(), 0);
    EXPECT_TRUE(hud.levelMainTimer.paused) << "resetting leaves the timer paused";
    hud.StartCountTime();
    EXPECT_TRUE(hud.levelMainTimer.IsRunning());
    Frames(6);  // 0.1 s: five steps
    EXPECT_EQ(hud.GetTimerCount(), 6);
}

TEST_F(UILevelMainTest, PausingWithoutARunTimerDoesNothing) {
    UILevelMain& hud = Hud();
    hud.SetLevelMainTimerPause(true);
    hud.SetLevelMainTimerPause(false);
    Frames(5);
    EXPECT_EQ(hud.GetTimerCount(), 0);
    // Neither call may create a timer in order to pause it.
    EXPECT_EQ(engine_->timers().ActiveCount(), 0u);
}

TEST_F(UILevelMainTest, TheRunTimerEndsWithTheHud) {
    UILevelMain& hud = Hud();
    hud.StartCountTime();
    Frames(10);
    screens().CloseUILevelMain();
    // The closed HUD is destroyed in this frame, so the first reference is dead from here on.
    Frame();
    UILevelMain& fresh = Hud();
    EXPECT_TRUE(fresh.levelMainTimer.IsNull());
    // If the old timer had outlived its HUD, or passed to the new one, these frames would show up
    // in the count.
    Frames(10);
    EXPECT_EQ(fresh.GetTimerCount(), 0);
}

TEST_F(UILevelMainTest, ResetSliderShowsTheCurrentLevelAndZeroesTheRun) {
    // Everything ResetSlider restores is first moved away from its fresh state: the level shown is
    // 3, the clock has run for 20 frames and the bar stands at 0.5.
    UILevelMain& hud = Hud(3);
    hud.StartCountTime();
    Frames(20);
    hud.slider->value = 0.5f;
    hud.SetLevelMainTimerPause(true);
    gm().currentLevel = 12;
    hud.ResetSlider();
    EXPECT_EQ(hud.curLevel->text, "LEVEL 12");
    EXPECT_EQ(hud.curLevelShadow->text, "LEVEL 12");
    EXPECT_EQ(hud.slider->value, 0);
    ExpectTime(hud, "00:00:00");
    EXPECT_EQ(hud.GetTimerCount(), 0);
}

TEST_F(UILevelMainTest, UpdateSliderReachesItsValueAfterThreeTenthsWithTheBarBackInPlace) {
    UILevelMain& hud = Hud();
    GameObject& bar = hud.slider->gameObject();
    // Read before UpdateSlider, because the shakes move and turn the bar from its first animated
    // frame.
    const Vec3 restPosition = bar.localPosition(), restRotation = bar.localEulerAngles();
    hud.UpdateSlider(1.0f / 6.0f);
    EXPECT_EQ(engine_->tweens().ActiveCount(), 3u) << "the value tween and the two shakes";
    // Half of the 0.3 s, so the value has to be strictly between its start and its target.
    Frames(9);  // 0.15 s
    EXPECT_GT(hud.slider->value, 0.0f);
    EXPECT_LT(hud.slider->value, 1.0f / 6.0f);
    EXPECT_NE(bar.localPosition(), restPosition) << "the bar shakes while it fills";
    Frames(9);  // 0.3 s
    EXPECT_FLOAT_EQ(hud.slider->value, 1.0f / 6.0f);
    EXPECT_EQ(bar.localPosition(), restPosition);
    EXPECT_EQ(bar.localEulerAngles(), restRotation);
    // All three tweens have ended, so nothing moves the bar after it has returned to its place.
    EXPECT_EQ(engine_->tweens().ActiveCount(), 0u);
}

TEST_F(UILevelMainTest, ACheckpointDuringTheLastAnimationStartsFromItsEnd) {
    UILevelMain& hud = Hud();
    GameObject& bar = hud.slider->gameObject();
    const Vec3 restPosition = bar.localPosition();
    hud.UpdateSlider(0.5f);
    Frames(5);
    // Comes about 0.08 s into a 0.3 s animation. The running one is completed first, which puts
    // the value at 0.5 and the bar back at rest; starting a shake from the shaken position would
    // make that the new resting place and let the bar drift.
    hud.UpdateSlider(1.0f);
    EXPECT_FLOAT_EQ(hud.slider->value, 0.5f);
    Frames(18);
    EXPECT_FLOAT_EQ(hud.slider->value, 1.0f);
    EXPECT_EQ(bar.localPosition(), restPosition);
}

TEST_F(UILevelMainTest, ThePauseScreenStopsTheClockAndResumeGoesOnFromTheSameCount) {
    UILevelMain& hud = Hud();
    // Resuming restarts the clock only for a run that has begun, so without this flag the second
    // half of the test would count nothing.
    gm().gameStart = true;  // a run in progress (its player is not part of this scene)
    hud.StartCountTime();
    Frames(10);
    hud.ShowLevelPauseUI();
    EXPECT_TRUE(gm().isGamePause);
    ASSERT_NE(UIManager::Shown(screens().UILevelPauseGo), nullptr);
    Frame();  // the pause screen's set-up stops the clock; this frame's steps came first
    const int held = hud.GetTimerCount();
    const int heldSteps = hud.levelMainTimer.steps;
    // Eleven frames are about 0.18 s, some nine steps or 10 ticks; the bound leaves room for how
    // steps fall into frames.
    EXPECT_LE(held, 13);
    Frames(30);
    EXPECT_EQ(hud.GetTimerCount(), held);

    screens().UILevelPauseGo->GetComponent<UILevelPause>()->OnResumeClick();
    EXPECT_FALSE(gm().isGamePause);
    EXPECT_EQ(UIManager::Shown(screens().UILevelPauseGo), nullptr);
    Frames(6);  // 0.1 s
    EXPECT_EQ(hud.levelMainTimer.steps, heldSteps + 5);
    // Worked from the step total: with 9 steps held, 14 * 6 / 5 gives 16, six more than the 10
    // that were held.
    EXPECT_EQ(hud.GetTimerCount(), (heldSteps + 5) * 6 / 5);
}

TEST_F(UILevelMainTest, ResumeBeforeTheFirstTapStartsNothing) {
    // The started flag is left unset here, so resuming lifts the pause of the game but creates no
    // timer.
    UILevelMain& hud = Hud();
    hud.ShowLevelPauseUI();
    Frame();
    screens().UILevelPauseGo->GetComponent<UILevelPause>()->OnResumeClick();
    Frames(10);
    EXPECT_FALSE(gm().isGamePause);
    EXPECT_TRUE(hud.levelMainTimer.IsNull());
    EXPECT_EQ(hud.GetTimerCount(), 0);
}

TEST_F(UILevelMainTest, SettingsFromThePauseScreenLeaveItAndTheHeldClockInPlace) {
    UILevelMain& hud = Hud();
    gm().gameStart = true;
    hud.StartCountTime();
    Frames(3);
    hud.ShowLevelPauseUI();
    Frame();
    const int held = hud.GetTimerCount();
    screens().UILevelPauseGo->GetComponent<UILevelPause>()->OnSettingClick();
    ASSERT_NE(UIManager::Shown(screens().UISettingGo), nullptr);
    screens().CloseUISetting();
    // Closing the settings must not count as a resume: the game stays paused, and these frames add
    // nothing to the held count.
    Frames(10);
    EXPECT_NE(UIManager::Shown(screens().UILevelPauseGo), nullptr);
    EXPECT_TRUE(gm().isGamePause);
    EXPECT_EQ(hud.GetTimerCount(), held);
}

}  // namespace
}  // namespace ov::test

