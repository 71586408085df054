// How far a failed run got and how many runs a level took: counted at every start, kept over a
// relaunch, shown on the game over screen; finished levels marked on the level grid with their
// best time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "core/Gamemanager.h"
#include "core/OVUtility.h"
#include "data/Prefs.h"
#include "text/Localization.h"
#include "ui/Text.h"

namespace ov::test {
namespace {

class AttemptsAndProgressTest : public GameFixture {
protected:
    Gamemanager& gm() { return *Gamemanager::Instance(); }
    /// Starts level 1 and lets the robot thrust for HOLD frames, then fall until it crashes.
    void CrashAfter(int hold) {
        Run("load 1");
        Frames(2);
        Click("UICanvas/UIStart/StartBtn");
        Run("hold");
        Frames(hold);
        Run("release");
        ASSERT_TRUE(WaitFor([&] { return Exists("UICanvas/UIGameOver"); }, 120 * 12)) << "no crash";
        Frames(80);  // the beat and the fade-in
    }
    std::string ProgressText() {
        GameObject* o = app().engine().scene().Find("UICanvas/UIGameOver/Panel/Progress");
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : std::string();
    }
};

TEST_F(AttemptsAndProgressTest, TheGameOverScreenShowsHowFarTheRunGotAndWhichAttemptItWas) {
    CrashAfter(120);
    const int first = gm().lastRunPercent;
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 100);
    EXPECT_EQ(ProgressText(), std::to_string(first) + "% OF THE LEVEL · ATTEMPT 1");
    Click("UICanvas/UIGameOver/Panel/RetryBtn");
    Frames(2);
    // Falling from the start lands on the launch pad and slides further than thrusting into the
    // ceiling goes.
    Click("UICanvas/UIStart/StartBtn");
    ASSERT_TRUE(WaitFor([&] { return Exists("UICanvas/UIGameOver"); }, 120 * 12));
    Frames(80);
    EXPECT_GT(gm().lastRunPercent, first);
    EXPECT_EQ(ProgressText(), std::to_string(gm().lastRunPercent) + "% OF THE LEVEL · ATTEMPT 2");
    EXPECT_EQ(OVUtility::GetFurthest(1), gm().lastRunPercent);
}

TEST_F(AttemptsAndProgressTest, AttemptsAndTheFurthestPointSurviveARelaunchAndAShorterRunKeepsTheBest) {
    CrashAfter(0);
    const int best = OVUtility::GetFurthest(1);
    ASSERT_GT(best, 0);
    Launch();
    EXPECT_EQ(prefs().GetInt("ORVANTIS_ATTEMPTS1", 0), 1);
    EXPECT_EQ(prefs().GetInt("ORVANTIS_FURTHEST1", 0), best);
    CrashAfter(120);
    EXPECT_LT(gm().lastRunPercent, best);
    EXPECT_EQ(OVUtility::GetFurthest(1), best) << "the furthest point is a best, never lowered";
    EXPECT_EQ(OVUtility::GetAttempts(1), 2);
    EXPECT_NE(ProgressText().find("ATTEMPT 2"), std::string::npos) << ProgressText();
}

// Whatever count was stored, the next start counts one more or stays at the bound, and the
// game over screen shows a sensible attempt.
TEST_F(AttemptsAndProgressTest, AStoredCountAtOrPastItsBoundsNeitherWrapsNorShowsNonsense) {
    struct Case {
        const char* name;
        std::function<void(Prefs&)> store;
        int after;
    };
    const Case cases[] = {
        {"one below the bound", [](Prefs& p) { p.SetInt("ORVANTIS_ATTEMPTS1", 2147483646); }, 2147483647},
        {"at the bound", [](Prefs& p) { p.SetInt("ORVANTIS_ATTEMPTS1", 2147483647); }, 2147483647},
        {"negative", [](Prefs& p) { p.SetInt("ORVANTIS_ATTEMPTS1", -2147483647 - 1); }, 1},
        {"a text", [](Prefs& p) { p.SetString("ORVANTIS_ATTEMPTS1", "many"); }, 1},
    };
    for (const Case& c : cases) {
        c.store(prefs());
        Launch();
        CrashAfter(120);
        EXPECT_EQ(prefs().GetInt("ORVANTIS_ATTEMPTS1", 0), c.after) << c.name;
        EXPECT_NE(ProgressText().find("ATTEMPT " + std::to_string(c.after)), std::string::npos)
            << c.name << ": " << ProgressText();
    }
}

TEST_F(AttemptsAndProgressTest, TheLevelGridMarksFinishedLevelsWithTheirBestTime) {
    // Level 1 flown to the door by its trace, then back to the level grid of chapter 1.
    int framesBeforeTap = 0;
    const std::vector<std::string> trace = TraceFromTap(1, &framesBeforeTap);
    Run("load 1");
    AlignWithTrace(framesBeforeTap);
    for (const std::string& line : trace) Run(line);
    ASSERT_TRUE(WaitFor([&] { return Exists("UICanvas/UILevelFinish"); }, 120));
    EXPECT_EQ(OVUtility::GetFurthest(1), 100);
    const int record = OVUtility::GetRecord(1);
    ASSERT_GT(record, 0);
    Frames(80);
    Click("UICanvas/UILevelFinish/Panel/HomeBtn");
    Frames(5);
    Click("UICanvas/UIMain/PlayBtn");
    Frames(30);
    Run("key enter");  // the first chapter
    Frames(40);
    ASSERT_TRUE(Exists("UICanvas/UILevelChooseDetail"));

    const std::string page = "UICanvas/UILevelChooseDetail/Panel/PageList/Content/";
    GameObject* content = app().engine().scene().Find(page.substr(0, page.size() - 1));
    ASSERT_NE(content, nullptr);
    // The first page on screen holds levels 1 to 10 in items 1 to 10.
    GameObject* shown = nullptr;
    for (const auto& c : content->Children())
        if (c->ActiveInHierarchy() && !shown) shown = c.get();
    ASSERT_NE(shown, nullptr);
    const std::string item1 = shown->Path() + "/Root/Item1", item2 = shown->Path() + "/Root/Item2";
    EXPECT_TRUE(Exists(item1 + "/Done"));
    ASSERT_TRUE(Exists(item1 + "/Best"));
    EXPECT_EQ(app().engine().scene().Find(item1 + "/Best")->GetComponent<Text>()->text, OVUtility::FormatTime(record));
    EXPECT_FALSE(Exists(item2 + "/Done")) << "level 2 is open but not finished";
    EXPECT_FALSE(Exists(item2 + "/Best"));
}

}  // namespace
}  // namespace ov::test
