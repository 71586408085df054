// Keys and a controller on every screen, and the beat before an end-of-run panel: the whole road
// from the home screen through a crash, a retry, a finished level and the next one without a
// pointer; the focus ring; a press during the beat does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"
#include "core/CheckPoint.h"
#include "core/Gamemanager.h"
#include "core/LevelController.h"
#include "core/PlayerController.h"
#include "input/Input.h"
#include "physics/Rigidbody2D.h"
#include "ui/CanvasGroup.h"
#include "ui/UISystem.h"
#include "screens/PanelBeat.h"
#include "screens/UIManager.h"

namespace ov::test {
namespace {

class KeysAndBeatTest : public GameFixture {
protected:
    Gamemanager& gm() { return *Gamemanager::Instance(); }
    std::string Focus() {
        const JsonDocument answer = Run("focus");
        const JsonView f = answer.Root().Get("focus");
        return f.IsString() ? f.AsString() : std::string();
    }
    /// Presses a key (or a controller button) and lets the screens it opens run their set-up.
    void Press(const std::string& command) {
        Run(command);
        Frames(3);
    }
    void CrashByFalling() {
        Run("release");
        ASSERT_TRUE(WaitFor([&] { return Exists("UICanvas/UIGameOver"); }, 120 * 12)) << "no obstacle ended the fall";
    }
    /// Flies level 1 from its tap-to-start overlay to the door with the recorded trace, started
    /// by START (a key, or the trace's own tap).
    void FlyLevelOneToTheDoor(const std::string& start) {
        int framesBeforeTap = 0;
        std::vector<std::string> trace = TraceFromTap(1, &framesBeforeTap);
        ASSERT_FALSE(trace.empty());
        ASSERT_EQ(trace.front().rfind("tap ", 0), 0u) << trace.front();
        AlignWithTrace(framesBeforeTap);
        // A tap runs two frames, starts the run in the first and thrusts in it, since the touch
        // is held; a key press starts it in the same place of its one frame, and Space or A held
        // that long thrusts the same.
        if (start.rfind("tap ", 0) != 0) {
            trace.front() = start;
            trace.insert(trace.begin(), "hold");
            trace.insert(trace.begin() + 2, "release");
            trace.insert(trace.begin() + 3, "frames 1");
        }
        // Stops in the frame the door is reached, for what follows to see the beat.
        auto atDoor = [&] { return Exists("UICanvas/UILevelFinish"); };
        for (const std::string& line : trace) {
            if (line.rfind("frames ", 0) != 0) {
                Run(line);
            } else {
                for (int i = std::stoi(line.substr(7)); i > 0 && !atDoor(); --i) Frames(1);
            }
            if (atDoor()) return;
        }
        FAIL() << "the trace missed the door";
    }
};

TEST_F(KeysAndBeatTest, KeysAndPadTakeAPlayerFromHomeThroughACrashARetryAndTheFinishToTheNextLevel) {
    EXPECT_EQ(Focus(), "UICanvas/UIMain/PlayBtn") << "the home screen comes up with Play focused";
    Press("key enter");
    ASSERT_TRUE(Exists("UICanvas/UILevelChoose"));
    EXPECT_NE(Focus().find("UICanvas/UILevelChoose/PageList"), std::string::npos) << Focus();
    Press("key enter");
    ASSERT_TRUE(Exists("UICanvas/UILevelChooseDetail")) << "Enter opened the focused chapter";
    EXPECT_NE(Focus().find("UICanvas/UILevelChooseDetail/"), std::string::npos) << Focus();
    Press("pad a");
    ASSERT_TRUE(Exists("UICanvas/UIStart")) << "A chose the focused level";
    EXPECT_EQ(gm().currentLevel, 1);
    EXPECT_EQ(Focus(), "UICanvas/UIStart/StartBtn");

    Press("key space");
    ASSERT_TRUE(gm().gameStart) << "Space starts the run from the tap-to-start overlay";
    EXPECT_EQ(Focus(), "") << "nothing on the HUD takes Space, which thrusts";
    CrashByFalling();

    Handle<GameObject> crashed = gm().levelGo;
    Press("key enter");
    EXPECT_TRUE(Exists("UICanvas/UIGameOver")) << "a press during the beat does nothing";
    EXPECT_TRUE(crashed);
    Frames(60);
    EXPECT_EQ(Focus(), "UICanvas/UIGameOver/Panel/RetryBtn");
    Press("key enter");
    EXPECT_FALSE(Exists("UICanvas/UIGameOver"));
    ASSERT_TRUE(Exists("UICanvas/UIStart"));

    FlyLevelOneToTheDoor("pad a");
    Press("pad a");
    EXPECT_EQ(gm().currentLevel, 1) << "a press during the finish beat does nothing";
    Frames(60);
    EXPECT_EQ(Focus(), "UICanvas/UILevelFinish/Panel/NextBtn");
    Press("pad a");
    EXPECT_EQ(gm().currentLevel, 2);
    EXPECT_TRUE(Exists("UICanvas/UIStart"));
}

TEST_F(KeysAndBeatTest, EscapeAndBPauseARunAndTheArrowsWalkThePauseScreenToRestart) {
    Run("load 1");
    Frames(2);
    Press("key enter");
    ASSERT_TRUE(gm().gameStart);
    Frames(20);
    Press("key escape");
    ASSERT_TRUE(Exists("UICanvas/UILevelPause")) << "Esc on the HUD pauses";
    EXPECT_TRUE(gm().isGamePause);
    EXPECT_EQ(Focus(), "UICanvas/UILevelPause/Panel/ResumeBtn");
    const struct {
        const char* key;
        const char* focus;
    } walk[] = {{"key left", "Panel/SettingBtn"},  {"pad left", "Panel/RestartBtn"}, {"key left", "Panel/HomeBtn"},
                {"key left", "Panel/HomeBtn"},     {"key up", "Panel/HomeBtn"},      {"pad right", "Panel/RestartBtn"}};
    for (const auto& step : walk) {
        SCOPED_TRACE(step.key);
        Run(step.key);
        EXPECT_EQ(Focus(), std::string("UICanvas/UILevelPause/") + step.focus);
    }
    Handle<GameObject> before = gm().levelGo;
    Press("key enter");
    EXPECT_FALSE(Exists("UICanvas/UILevelPause"));
    EXPECT_FALSE(before) << "the restart rebuilt the level";
    EXPECT_TRUE(Exists("UICanvas/UIStart"));
    EXPECT_FALSE(gm().gameStart);
    EXPECT_FALSE(gm().isGamePause);

    // On a restart the overlay lies above the HUD: B still reaches the HUD's pause button, and
    // B on the pause screen resumes.
    Press("pad b");
    EXPECT_TRUE(Exists("UICanvas/UILevelPause"));
    Press("pad b");
    EXPECT_FALSE(Exists("UICanvas/UILevelPause"));
    EXPECT_EQ(Focus(), "UICanvas/UIStart/StartBtn");
}

TEST_F(KeysAndBeatTest, TheFocusRingShowsAfterAKeyAndGoesWithTheNextTouch) {
    Run("load 1");
    Frames(2);
    EXPECT_FALSE(Engine::Get().Find<UISystem>()->FocusRingVisible());
    Run("key right");
    EXPECT_TRUE(Engine::Get().Find<UISystem>()->FocusRingVisible());
    Run("tap 640 360");
    EXPECT_FALSE(Engine::Get().Find<UISystem>()->FocusRingVisible());
}

TEST_F(KeysAndBeatTest, KeysOpenTheLanguageListWalkItChooseAndEscKeepsTheChoice) {
    const std::string dropdown = "UICanvas/UISetting/Panel/LanguageDropDown";
    auto caption = [&] { return Run("get " + dropdown + "/Label Text text").Root().Get("value").AsString(); };
    Click("UICanvas/UIMain/SettingBtn");
    Frames(3);
    for (int i = 0; i < 12 && Focus() != dropdown; ++i) Press("key tab");
    ASSERT_EQ(Focus(), dropdown);
    ASSERT_EQ(caption(), "English");

    Press("key enter");
    EXPECT_EQ(Focus(), "UICanvas/Dropdown List/Item 2: English") << "the list opens on the chosen language";
    Press("key escape");
    EXPECT_FALSE(Exists("UICanvas/Dropdown List"));
    EXPECT_TRUE(Exists("UICanvas/UISetting")) << "Esc closed the list, not the settings";
    EXPECT_EQ(Focus(), dropdown);
    EXPECT_EQ(caption(), "English");

    Press("pad a");
    Press("key down");
    EXPECT_EQ(Focus(), "UICanvas/Dropdown List/Item 3: French");
    Press("pad a");
    EXPECT_FALSE(Exists("UICanvas/Dropdown List"));
    EXPECT_EQ(caption(), "French");
    EXPECT_EQ(Focus(), dropdown) << "the focus comes back to the drop-down";
}

TEST_F(KeysAndBeatTest, TheGameOverPanelWaitsHalfASecondHiddenThenFadesIn) {
    Run("load 1");
    Frames(2);
    Click("UICanvas/UIStart/StartBtn");
    CrashByFalling();
    GameObject* screen = app().engine().scene().Find("UICanvas/UIGameOver");
    ASSERT_NE(screen, nullptr);
    const PanelBeat* beat = screen->GetComponent<PanelBeat>();
    const CanvasGroup* group = screen->GetComponent<CanvasGroup>();
    ASSERT_NE(beat, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(beat->InBeat());
    EXPECT_EQ(group->alpha, 0) << "the crash stays in sight";
    Handle<GameObject> level = gm().levelGo;
    Click("UICanvas/UIGameOver/Panel/RetryBtn");
    EXPECT_TRUE(level) << "a tap on Retry during the beat does nothing";
    EXPECT_TRUE(Exists("UICanvas/UIGameOver"));
    Frames(60);  // 0.5 s after the crash
    EXPECT_FALSE(beat->InBeat());
    Frames(40);
    EXPECT_EQ(group->alpha, 1);
    Click("UICanvas/UIGameOver/Panel/RetryBtn");
    EXPECT_FALSE(level);
}

TEST_F(KeysAndBeatTest, TheRecordIsStoredAtTheDoorBeforeTheFinishPanelShows) {
    Run("load 1");
    FlyLevelOneToTheDoor("key enter");
    const PanelBeat* beat = app().engine().scene().Find("UICanvas/UILevelFinish")->GetComponent<PanelBeat>();
    ASSERT_NE(beat, nullptr);
    EXPECT_TRUE(beat->InBeat());
    EXPECT_GT(prefs().GetInt("ORVANTIS1", 0), 0);
    EXPECT_EQ(prefs().GetInt("ORVANTIS_OPEN_LEVEL", 0), 2);
}

TEST_F(KeysAndBeatTest, KeyAndPadCommandsRejectUnknownNames) {
    for (const char* line : {"key f1", "key shift", "pad x", "key", "pad enter", "pad tab"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(Try(line).Root().Get("ok").AsBool());
    }
}

}  // namespace
}  // namespace ov::test
