// Every screen template of this area builds, and every reference its screen component declares
// finds its object, so a renamed child shows up here rather than as a silent missing label.
#include "ScreensFixture.h"

#include "ui/Button.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "screens/UIGameOver.h"
#include "screens/UILevelFinish.h"
#include "screens/UILevelMain.h"
#include "screens/UIStart.h"

namespace ov::test {
namespace {

using ScreenTemplatesTest = ScreensFixture;

TEST_F(ScreenTemplatesTest, EveryTemplateBuildsWithoutComplaint) {
    // The paths are listed here by hand, so a new screen is checked only once it is added.
    for (const char* path : {"Prefabs/UI/UIStart", "Prefabs/UI/UILevelMain", "Prefabs/UI/UILevelPause",
                             "Prefabs/UI/UIGameOver", "Prefabs/UI/UILevelFinish", "Prefabs/UI/UILoading"})
        EXPECT_EQ(engine_->templates().Check(path, scene()), "") << path;
}

TEST_F(ScreenTemplatesTest, EveryScreenReferenceIsBound) {
    // The screens are opened through the manager and not instantiated directly, so the checks
    // below also depend on it filling in its own reference to each one.
    screens().ShowUIStart();
    screens().ShowUILevelMain();
    screens().ShowUIGameOver();
    screens().ShowUILevelFinish();
    auto* start = screens().UIStartGo->GetComponent<UIStart>();
    EXPECT_TRUE(start->StartBtn);
    auto* hud = screens().UILevelMainGo->GetComponent<UILevelMain>();
    EXPECT_TRUE(hud->slider && hud->curLevel && hud->curLevelShadow && hud->curCountTime && hud->curCountTimeShadow);
    auto* over = screens().UIGameOverGo->GetComponent<UIGameOver>();
    EXPECT_TRUE(over->StartBtn && over->lblAd && over->lblAgain && over->objSingle && over->objUltimate);
    auto* finish = screens().UILevelFinishGo->GetComponent<UILevelFinish>();
    EXPECT_TRUE(finish->NextBtn && finish->NewLogo && finish->nowTxt && finish->bestTxt && finish->easyBestText &&
                finish->nowTitle);
}

TEST_F(ScreenTemplatesTest, OnlyThePauseButtonOfTheHudCatchesThePointer) {
    // On the first load the HUD lies above the tap-to-start overlay: the rest of it must let
    // presses through so that they start the run.
    screens().ShowUIStart();
    screens().ShowUILevelMain();
    Frame();
    GameObject* pause = Find("UICanvas/UILevelMain/PauseBtn");
    // ClickPath needs somewhere to write the point it would press; here only its return value
    // matters, the path of the element that would take the press.
    Vec2 centre;
    EXPECT_EQ(ui_->ClickPath("UICanvas/UILevelMain/PauseBtn", &centre), "UICanvas/UILevelMain/PauseBtn");
    EXPECT_NE(pause, nullptr);
    // Each of these lies on the HUD, yet the press aimed at its centre must be taken by the
    // overlay underneath. An element here that started catching the pointer would return its own
    // path and stop the tap from starting the run.
    for (const char* part : {"UICanvas/UILevelMain/LevelChip", "UICanvas/UILevelMain/Progress",
                             "UICanvas/UILevelMain/TimeChip"})
        EXPECT_EQ(ui_->ClickPath(part, &centre), "UICanvas/UIStart") << part;
}

TEST_F(ScreenTemplatesTest, APressAnywhereOnTheOverlayButOnItsButtonGoesToTheOverlay) {
    screens().ShowUIStart();
    Frame();
    // A point away from the button and the hint, to show that the overlay itself takes presses on
    // its bare area.
    EXPECT_EQ(ui_->EventTargetAt({100, 600}), Find("UICanvas/UIStart"));
    EXPECT_EQ(ui_->EventTargetAt({640, 360 - 40}), Find("UICanvas/UIStart")) << "the hint lets presses through";
    Vec2 centre;
    EXPECT_EQ(ui_->ClickPath("UICanvas/UIStart/StartBtn", &centre), "UICanvas/UIStart/StartBtn");
}

// The cues are checked in sequence on one playlist, with a frame after each change before it is
// read. The two end screens expect different clips, so the win check cannot pass on the clip left
// by the loss.
TEST_F(ScreenTemplatesTest, EachScreenPlaysItsMusicCue) {
    screens().ShowUIStart();
    Frame();
    EXPECT_TRUE(audio_->IsPlaylistPaused("PlaylistController")) << "the music waits for the tap";
    screens().ShowUIGameOver();
    Frame();
    EXPECT_EQ(audio_->CurrentClip("PlaylistController"), "You Lose5");
    screens().ShowUILevelMain();
    screens().ShowUILevelFinish();
    Frame();
    EXPECT_EQ(audio_->CurrentClip("PlaylistController"), "You Win5");
}

}  // namespace
}  // namespace ov::test

