// The accessibility choices of the settings screen: stored across a relaunch, and what each one
// changes in play (thrust by toggle, no shaking bar, larger HUD chips), with the ghost switch.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "core/AccessibilitySettings.h"
#include "core/Gamemanager.h"
#include "core/GhostManager.h"
#include "core/PlayerController.h"
#include "physics/Rigidbody2D.h"
#include "screens/UILevelMain.h"
#include "screens/UIManager.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace ov::test {
namespace {

class AccessibilityTest : public GameFixture {
protected:
    Gamemanager& gm() { return *Gamemanager::Instance(); }
    // A row that is not found gives "(none)", which matches neither ON nor OFF, so the comparison
    // fails with a readable text instead of a null pointer.
    std::string State(const std::string& row) {
        GameObject* o = app().engine().scene().Find("UICanvas/UISetting/Panel/" + row + "/State");
        return o ? o->GetComponent<Text>()->text : std::string("(none)");
    }
};

TEST_F(AccessibilityTest, TheSwitchesStoreEachChoiceAndShowItAgainAfterARelaunch) {
    Click("UICanvas/UIMain/SettingBtn");
    const char* rows[] = {"GhostRow", "ToggleThrustRow", "ReducedMotionRow", "LargeTextRow"};
    EXPECT_EQ(State("GhostRow"), "ON") << "ghosts are on by default";
    for (const char* row : {"ToggleThrustRow", "ReducedMotionRow", "LargeTextRow"}) EXPECT_EQ(State(row), "OFF") << row;
    // One click on each knob turns every switch away from its default.
    for (const char* row : rows) Click(std::string("UICanvas/UISetting/Panel/") + row + "/Switch/Knob");
    // The ghost key stores the opposite of what the row shows: 1 means ghosts are off. The other
    // three store 1 for on.
    EXPECT_EQ(prefs().GetInt(GhostManager::kGhostsOffKey, 0), 1);
    EXPECT_EQ(prefs().GetInt(AccessibilitySettings::kToggleThrustKey, 0), 1);
    EXPECT_EQ(prefs().GetInt(AccessibilitySettings::kReducedMotionKey, 0), 1);
    EXPECT_EQ(prefs().GetInt(AccessibilitySettings::kLargeHudTextKey, 0), 1);

    // A new launch has to read the choices from the stored preferences, since the screen is built
    // again.
    Launch();
    Click("UICanvas/UIMain/SettingBtn");
    EXPECT_EQ(State("GhostRow"), "OFF");
    for (const char* row : {"ToggleThrustRow", "ReducedMotionRow", "LargeTextRow"}) EXPECT_EQ(State(row), "ON") << row;
}

TEST_F(AccessibilityTest, WithToggleThrustEachPressSwitchesTheThrustOnOrOff) {
    // Set before the level is loaded, so the run has the choice from its start.
    AccessibilitySettings::SetToggleThrust(true);
    Run("load 1");
    Frames(2);
    Click("UICanvas/UIStart/StartBtn");
    Rigidbody2D& body = *gm().playerController->rid.Get();
    // The run starts beside a pillar's foot; the thrust is switched in the open stretch past it.
    body.MovePosition({-4.0f, 0.5f});
    // Time for an unwanted thrust to show in the speed before the first deliberate press.
    Frames(10);
    EXPECT_LT(body.velocity().y, 0.5f) << "the press that started the run does not latch the thrust";
    Run("hold");
    Frames(4);  // a press of 1/30 s: it spans a physics step
    Run("release");
    Frames(20);
    // Measured twenty frames after the release, so the speed must come from thrust that stayed on
    // by itself.
    EXPECT_GT(body.velocity().y, 1.0f) << "one press and release: the thrust stays on";
    // Kept for comparison: the second press is judged against this speed, not against a fixed
    // number.
    const float rising = body.velocity().y;
    Run("hold");
    Frames(4);
    Run("release");
    Frames(20);
    EXPECT_LT(body.velocity().y, rising) << "the next press switches it off: the robot falls again";
}

TEST_F(AccessibilityTest, LargerHudTextScalesTheChipsAndReducedMotionKeepsTheBarStill) {
    // Both choices are made before loading, because the HUD is checked as it appears in the new
    // level.
    AccessibilitySettings::SetLargeHudText(true);
    AccessibilitySettings::SetReducedMotion(true);
    Run("load 1");
    Frames(2);
    GameObject* chip = app().engine().scene().Find("UICanvas/UILevelMain/TimeChip");
    ASSERT_NE(chip, nullptr);
    EXPECT_FLOAT_EQ(chip->localScale().x, AccessibilitySettings::kLargeHudScale);
    UILevelMain* hud = gm().UIManagerComp->GetUILevelMainComp();
    ASSERT_NE(hud, nullptr);
    GameObject* bar = &hud->slider->gameObject();
    // The pose at rest is taken before the update that could set the bar shaking.
    const Vec3 rest = bar->localPosition();
    const Vec3 turn = bar->localEulerAngles();
    hud->UpdateSlider(0.5f);
    // Checked after every single frame, because a shake that returns to rest would pass a single
    // check at the end.
    for (int i = 0; i < 36; ++i) {
        Frames(1);
        EXPECT_EQ(bar->localPosition(), rest);
        EXPECT_EQ(bar->localEulerAngles(), turn);
    }
    // Only the movement is left out; the value still arrives.
    EXPECT_FLOAT_EQ(hud->slider->value, 0.5f) << "the bar still fills";
}

// The progress bar's star runs from one end of the bar to the other: at either end it must stay
// clear of the level chip and the time chip, whose size the large HUD text raises.
TEST_F(AccessibilityTest, TheProgressStarStaysClearOfTheChipsWithEitherHudTextSize) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large HUD text" : "normal HUD text");
        AccessibilitySettings::SetLargeHudText(large);
        Launch();        // the HUD reads the choice when it comes up
        Run("load 12");  // two-digit level numbers make the widest chip
        Frames(2);
        UILevelMain* hud = gm().UIManagerComp->GetUILevelMainComp();
        ASSERT_NE(hud, nullptr);
        auto rectOf = [&](const std::string& path) {
            return app()
                .engine()
                .scene()
                .Find("UICanvas/UILevelMain/" + path)
                ->GetComponent<RectTransform>()
                ->ScreenRect();
        };
        auto apart = [](const Rect& a, const Rect& b) {
            return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
        };
        for (const float value : {0.0f, 1.0f}) {
            hud->slider->value = value;
            Frames(1);
            const Rect star = rectOf("Progress/HandleArea/Handle");
            EXPECT_TRUE(apart(star, rectOf("LevelChip"))) << "the star at " << value << " lies under the level chip";
            EXPECT_TRUE(apart(star, rectOf("TimeChip"))) << "the star at " << value << " lies under the time chip";
        }
        if (!large) {
            EXPECT_FLOAT_EQ(rectOf("Progress").w, 400) << "the normal HUD keeps its bar";
        }
    }
}

}  // namespace
}  // namespace ov::test
