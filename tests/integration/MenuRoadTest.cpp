// The whole road a player takes, with clicks and taps only: home, chapters, levels, play to the
// door with the recorded trace, home again, and the next level open, also after a relaunch.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"
#include "core/Gamemanager.h"
#include "input/Input.h"
#include "ui/UISystem.h"

namespace ov::test {
namespace {

const std::string kChapterCard = "UICanvas/UILevelChoose/PageList/Content/ChapterPage_0/Root/Item1/Image";
std::string LevelButton(int slot) {
    return "UICanvas/UILevelChooseDetail/Panel/PageList/Content/LevelPage_0/Root/Item" + std::to_string(slot);
}

class MenuRoadTest : public GameFixture {
protected:
    void OpenChapterOne() {
        ASSERT_TRUE(Exists("UICanvas/UIMain"));
        Click("UICanvas/UIMain/PlayBtn");
        Frames(2);
        ASSERT_TRUE(Exists("UICanvas/UILevelChoose"));
        Click(kChapterCard);
        Frames(2);
        ASSERT_TRUE(Exists("UICanvas/UILevelChooseDetail"));
    }
};

TEST_F(MenuRoadTest, FromAFreshInstallLevelOneIsPlayedToTheDoorAndLevelTwoOpens) {
    OpenChapterOne();
    EXPECT_FALSE(Exists(LevelButton(1) + "/ObjLock"));
    EXPECT_TRUE(Exists(LevelButton(2) + "/ObjLock"));
    Click(LevelButton(1) + "/Image");
    Frames(2);
    EXPECT_FALSE(Exists("UICanvas/UIMain"));
    EXPECT_FALSE(Exists("UICanvas/UILevelChoose"));
    EXPECT_FALSE(Exists("UICanvas/UILevelChooseDetail"));
    EXPECT_TRUE(Exists("UICanvas/UIStart"));
    EXPECT_TRUE(Exists("UICanvas/UILevelMain"));
    ASSERT_NE(Gamemanager::Instance(), nullptr);
    EXPECT_EQ(Gamemanager::Instance()->currentLevel, 1);

    // The recorded trace flies the level from the tap to start on.
    int framesBeforeTap = 0;
    const auto trace = TraceFromTap(1, &framesBeforeTap);
    ASSERT_FALSE(trace.empty());
    AlignWithTrace(framesBeforeTap);
    for (const std::string& line : trace) Run(line);
    Frames(60);
    ASSERT_TRUE(Exists("UICanvas/UILevelFinish"));
    Click("UICanvas/UILevelFinish/Panel/HomeBtn");
    Frames(2);
    OpenChapterOne();
    EXPECT_FALSE(Exists(LevelButton(2) + "/ObjLock")) << "level 2 is open";
    EXPECT_TRUE(Exists(LevelButton(3) + "/ObjLock"));

    Launch();
    OpenChapterOne();
    EXPECT_FALSE(Exists(LevelButton(2) + "/ObjLock")) << "still open after a relaunch";
}

TEST_F(MenuRoadTest, LockedLevelsIgnoreClicksAndTwoQuickClicksStartOneLevel) {
    OpenChapterOne();
    Click(LevelButton(3) + "/Image");
    Frames(2);
    EXPECT_TRUE(Exists("UICanvas/UILevelChooseDetail")) << "a locked level does nothing";
    EXPECT_FALSE(Gamemanager::Instance()->levelGo);

    // Two clicks on an open level that arrive in the same frame: one level, one player.
    Vec2 centre;
    ASSERT_FALSE(Engine::Get().Find<UISystem>()->ClickPath(LevelButton(1) + "/Image", &centre).empty());
    for (int i = 0; i < 2; ++i) {
        Engine::Get().Find<Input>()->InjectPointerDown(centre);
        Engine::Get().Find<Input>()->InjectPointerUp(centre);
    }
    Frames(3);
    int levels = 0;
    for (const auto& child : engine().scene().Find("Level")->Children())
        if (!child->IsDestroying()) ++levels;
    EXPECT_EQ(levels, 1);
}

}  // namespace
}  // namespace ov::test
