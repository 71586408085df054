// Every screen template of this area builds, and every reference its screen component declares
// finds its object, so a renamed child shows up here rather than as a silent missing label.
#include "ScreensFixture.h"

#if OV_SCREENS_PLAY_FLOW
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/UIGameOver.h"
#include "screens/UILevelFinish.h"
#include "screens/UILevelMain.h"
#include "screens/UIStart.h"

namespace ov::test {
namespace {

using ScreenTemplatesTest = ScreensFixture;

TEST_F(ScreenTemplatesTest, EveryTemplateBuildsWithoutComplaint) {
    for (const char* path : {"Prefabs/UI/UIStart", "Prefabs/UI/UILevelMain", "Prefabs/UI/UILevelPause",
                             "Prefabs/UI/UIGameOver", "Prefabs/UI/UILevelFinish", "Prefabs/UI/UILoading"})
        EXPECT_EQ(engine_->templates().Check(path, scene()), "") << path;
}

TEST_F(ScreenTemplatesTest, EveryScreenReferenceIsBound) {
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
    Vec2 centre;
    EXPECT_EQ(ui_->ClickPath("UICanvas/UILevelMain/PauseBtn", &centre), "UICanvas/UILevelMain/PauseBtn");
    EXPECT_NE(pause, nullptr);
    for (const char* part : {"UICanvas/UILevelMain/LevelChip", "UICanvas/UILevelMain/Progress",
                             "UICanvas/UILevelMain/TimeChip"})
        EXPECT_EQ(ui_->ClickPath(part, &centre), "UICanvas/UIStart") << part;
}

}  // namespace
}  // namespace ov::test

#endif  // OV_SCREENS_PLAY_FLOW
