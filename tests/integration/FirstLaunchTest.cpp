// A new player's first launch, by clicks only: the consent dialog, Accept, the real-name login,
// home, level 1, a crash, the shield video watched to its end, and a run that the banked shields
// protect. And the first-launch block that every recorded trace starts with.
#include <fstream>
#include <regex>

#include "ServicesFixture.h"
#include "core/Obstacle.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// Frames a block of driver lines lasts: frames N, and two for each tap or click.
int FramesOf(const std::vector<std::string>& lines) {
    int frames = 0;
    for (const std::string& line : lines) {
        if (line.rfind("frames ", 0) == 0) frames += std::stoi(line.substr(7));
        if (line.rfind("tap ", 0) == 0 || line.rfind("click ", 0) == 0) frames += 2;
    }
    return frames;
}

struct BlockReader : GameFixture {
    using GameFixture::FirstLaunchBlock;
};

TEST(FirstLaunchBlock, EveryTraceStartsWithTheBlockAndKeepsItsRecordedPhase) {
    const fs::path traces = fs::path(ORVANTIS_TEST_DIR) / "traces";
    const std::vector<std::string> block = BlockReader::FirstLaunchBlock();
    ASSERT_GE(block.size(), 2u);
    EXPECT_EQ(block.front(), "# first launch: begin");
    EXPECT_EQ(block.back(), "# first launch: end");
    // The traces were recorded after 10 frames of start-up; the fixed step and the 1/120 s frame
    // repeat every 12 frames, so a block of 10 + 12k frames leaves every level part in its phase.
    EXPECT_EQ(FramesOf(block) % 12, 10) << "tools/levels/stamp_preamble.py explains the rule";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(traces)) {
        if (!std::regex_match(entry.path().filename().string(), std::regex("level[0-9]+\\.drive"))) continue;
        const std::vector<std::string> lines = Lines(entry.path());
        const auto at = std::search(lines.begin(), lines.end(), block.begin(), block.end());
        EXPECT_NE(at, lines.end()) << entry.path().filename() << " lacks the current block: run tools/levels/stamp_preamble.py";
        for (auto it = lines.begin(); it != at && it != lines.end(); ++it)
            EXPECT_EQ(it->rfind("#", 0), 0u) << entry.path().filename() << ": only header comments come before the block";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

class FirstLaunchTest : public ServicesFixture {};

TEST_F(FirstLaunchTest, ANewPlayerAcceptsPlaysLosesWatchesTheVideoAndFliesWithTheShields) {
    Start();
    ASSERT_TRUE(WaitFor(kAccept)) << "the consent dialog opens on its own";
    EXPECT_EQ(Try("click UICanvas/UIMain/PlayBtn").Root().Get("hit").AsString().rfind("ConsentDialog", 0), 0u)
        << "nothing beneath the dialog can be pressed";
    Click(kAccept);
    Frames(2);
    ASSERT_FALSE(Exists("ConsentDialog"));
    // Under China's rules (this build's) the real-name login is next: an adult types name and ID.
    const std::string form = "UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel";
    ASSERT_TRUE(Exists(form + "/LoginBtn"));
    Click(form + "/NameField");
    Run("type \"张三\"");
    Click(form + "/IdField");
    Run("type \"11010519491231002X\"");
    Click(form + "/LoginBtn");
    Frames(2);
    ASSERT_FALSE(Exists("UserAuthPrefab/Main Canvas/UseAuthBG")) << "logged in";

    Click("UICanvas/UIMain/PlayBtn");
    Frames(2);
    Click("UICanvas/UILevelChoose/PageList/Content/ChapterPage_0/Root/Item1/Image");
    Frames(2);
    Click("UICanvas/UILevelChooseDetail/Panel/PageList/Content/LevelPage_0/Root/Item1/Image");
    Frames(2);
    ASSERT_TRUE(Exists("UICanvas/UIStart"));
    Click("UICanvas/UIStart/StartBtn");
    // Without thrust the robot falls into the first hazard.
    ASSERT_TRUE(WaitFor("UICanvas/UIGameOver/Panel/AdBtn", 30));
    Frames(120);
    ASSERT_TRUE(WaitForAd()) << LogText();
    Click("UICanvas/UIGameOver/Panel/AdBtn");
    ASSERT_TRUE(Exists("AdOverlay"));
    Run("seconds 15.5");
    EXPECT_EQ(engine().scene().Find("AdOverlay/Countdown/Label")->GetComponent<Text>()->text, "Reward granted!");
    Click("AdOverlay/CloseBtn");
    Frames(2);
    EXPECT_EQ(Banked(), 3);
    ASSERT_TRUE(Exists("UICanvas/UIStart")) << "the level starts again";

    Click("UICanvas/UIStart/StartBtn");
    BuffManager& buff = *gm().BuffManagerComp.Get();
    EXPECT_TRUE(buff.UsingDefenseBuff);
    EXPECT_EQ(Banked(), 2);
    auto absorbing = [&] {
        std::vector<Obstacle*> obstacles;
        gm().levelGo->GetComponentsInChildren<Obstacle>(obstacles);
        for (Obstacle* o : obstacles)
            if (o->isDefensingBuff) return true;
        return false;
    };
    bool absorbed = false;
    for (int i = 0; i < 120 * 12 && !absorbed && !Exists("UICanvas/UIGameOver"); ++i) {
        Frames(1);
        absorbed = absorbing();
    }
    EXPECT_TRUE(absorbed) << "the shield takes the first hit";
    EXPECT_TRUE(gm().gameStart);
}

}  // namespace
}  // namespace ov::test
