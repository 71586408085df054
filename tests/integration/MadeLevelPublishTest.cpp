// Publishing a made level through the editor's own commands and its screen: only a level that
// keeps every fairness rule, that the solver finds a way through, and that its creator flew to
// the door goes out; each refusal names what is missing and the piece; the proofs are kept with
// the level in prefs.db and hold only while the level stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/Gamemanager.h"
#include "core/LevelFairness.h"
#include "core/OVUtility.h"
#include "editor/EditorSession.h"
#include "editor/MadeLevelFairness.h"
#include "editor/MadeLevelSolver.h"
#include "scene/Scene.h"

namespace ov::test {
namespace {

class MadeLevelPublishTest : public GameFixture {
protected:
    void Build(const std::vector<std::string>& commands) {
        for (const std::string& c : commands) Run("editor " + c);
    }
    /// Test-flies the level on the table to its door as its creator, on the way the solver finds,
    /// and comes home; the made level's number.
    /// With BUTTON, by the editor screen's test flight button (whose way home leads back to it).
    int FlyToTheDoor(const char* button = nullptr) {
        MadeLevelSolver solver(EditorSession::Current().editor.Level());
        EXPECT_EQ(solver.Finish(), MadeLevelSolver::State::Found);
        if (button) Run(std::string("click ") + button);
        const int id = button ? EditorSession::Current().storedId
                              : static_cast<int>(Run("editor fly").Root().Get("id").AsInteger());
        Run("frames 30");
        for (const std::string& line : solver.DriverLines()) Run(line);
        if (Gamemanager* gm = Gamemanager::Instance()) gm->ComeBackHome();
        Run("frames 10");
        return id;
    }
    /// Publishes the level on the table to the end; the driver's answer.
    JsonDocument Publish() {
        Run("editor publish");
        return Run("editor publish wait");
    }
    static std::string Stage(JsonDocument& d) { return d.Root().Get("stage").AsString(); }
    static std::string Rule(JsonDocument& d) { return d.Root().Get("refusal").Get("rule").AsString(); }
    bool Proof(const char* which) { return Run("editor proofs").Root().Get(which).AsBool(); }
};

// Two sections with movers, built by commands.
const std::vector<std::string> kMovers = {"new 2",
                                          "name Gate and bar",
                                          "place 1 RotatingBar 3 -0.5",
                                          "set 1 0 length 3",
                                          "section add",
                                          "place 2 LaserGate 1.5 -0.8",
                                          "set 2 0 length 7.8",
                                          "set 2 0 period 2",
                                          "set 2 0 on 1",
                                          "set 2 0 phase 1",
                                          "place 2 Saw 5 1.5",
                                          "addpoint 2 1 0 0",
                                          "addpoint 2 1 0 -2.5",
                                          "set 2 1 speed 2.5"};

TEST_F(MadeLevelPublishTest, ALevelBuiltByCommandsPublishesOnceItsCreatorFlewItToTheDoor) {
    Build(kMovers);
    EXPECT_EQ(Run("editor check").Root().Get("problems").Dump(), "[]");
    // Proven fair and passable, but never flown: refused, and it says so.
    Run("editor save");
    JsonDocument unflown = Publish();
    EXPECT_EQ(Stage(unflown), "refused");
    EXPECT_EQ(Rule(unflown), "not-flown");
    EXPECT_GT(unflown.Root().Get("way").AsInteger(), 0) << "the solver found its way all the same";
    EXPECT_FALSE(Proof("published"));

    const int id = FlyToTheDoor();
    EXPECT_TRUE(Proof("flown"));
    JsonDocument published = Publish();
    EXPECT_EQ(Stage(published), "published") << published.Root().Dump();
    EXPECT_EQ(published.Root().Get("refusal").Dump(), "null");
    EXPECT_TRUE(Proof("published"));
    // The way kept with it replays the level to its door (the leaderboard service re-checks it so).
    EXPECT_NE(prefs().GetString("OV_MADE_WAY_" + std::to_string(id)).find("tap 640 360\n"), std::string::npos);

    // In prefs.db: a relaunch keeps both proofs, and "My levels" marks the level.
    Launch();
    Run("editor open " + std::to_string(id));
    EXPECT_TRUE(Proof("flown"));
    EXPECT_TRUE(Proof("published"));
    Run("frames 10");
    Run("click UICanvas/UIMain/CreateBtn");
    Run("frames 2");
    EXPECT_EQ(Run("get UICanvas/UIMadeLevels/Row0/Label Text text").Root().Get("value").AsString(),
              "Gate and bar   World 2   Sections 2   Best " +
                  OVUtility::FormatTime(prefs().GetInt("ORVANTIS" + std::to_string(1000 + id))) + "   Published");

    // Any edit clears both: what was flown and published is not this level any more.
    Run("editor move 1 0 3.5 -0.5");
    EXPECT_FALSE(Proof("flown"));
    EXPECT_FALSE(Proof("published"));
    Run("editor save");
    JsonDocument edited = Publish();
    EXPECT_EQ(Rule(edited), "not-flown");
    // Undone, it is the very level flown and published again.
    Run("editor undo");
    EXPECT_TRUE(Proof("flown"));
    EXPECT_TRUE(Proof("published"));
}

TEST_F(MadeLevelPublishTest, AFlightFromALaterSectionOrOneThatDiesProvesNothing) {
    Build({"new 1", "ring 1 0", "section add", "ring 2 0"});
    Gamemanager* gm = Gamemanager::Instance();
    ASSERT_NE(gm, nullptr);
    // From the second section, all the way to the door: practice, not the level.
    Run("editor fly 2");
    FlySteadyBurstsToTheDoor();
    EXPECT_EQ(gm->lastRunPercent, 100) << "the practice flight reached the door";
    gm->ComeBackHome();
    Run("frames 10");
    EXPECT_FALSE(Proof("flown"));
    // From the first section, but onto the floor.
    Run("editor fly");
    Run("frames 30");
    Run("tap 640 360");
    Run("frames 900");
    EXPECT_LT(gm->lastRunPercent, 100);
    gm->ComeBackHome();
    Run("frames 10");
    EXPECT_FALSE(Proof("flown"));
    // The whole level to the door: that proves it.
    FlyToTheDoor();
    EXPECT_TRUE(Proof("flown"));
}

TEST_F(MadeLevelPublishTest, ALevelTheSolverFindsNoWayThroughIsRefusedWhereTheFurthestTryEnded) {
    // A gate across the corridor 11 m on from the start, on from 2.1 s to 3.1 s: the robot, at
    // 3.85 to 5 m/s, is at it from 2.2 s to 2.9 s whatever it does.
    Build({"new 1", "place 1 Wall 6 2.5", "set 1 0 width 0.6", "set 1 0 height 1", "place 1 LaserGate 2 -0.8",
           "set 1 1 length 7.8", "set 1 1 period 2", "set 1 1 on 1", "set 1 1 phase 1.9"});
    EXPECT_EQ(Run("editor check").Root().Get("problems").Dump(), "[]") << "every rule holds";
    Run("editor save");
    JsonDocument refused = Publish();
    EXPECT_EQ(Stage(refused), "refused");
    EXPECT_EQ(Rule(refused), "no-way");
    EXPECT_EQ(refused.Root().Get("refusal").Get("section").AsInteger(), 1);
    EXPECT_EQ(refused.Root().Get("refusal").Get("piece").AsInteger(), 1) << "the gate";
    EXPECT_NE(refused.Root().Get("refusal").Get("message").AsString().find("against the LaserGate"), std::string::npos)
        << refused.Root().Dump();
}

// On the editor screen: the Publish button, its bar while the search runs with the editor in
// hand, and the end told on screen.
class MadeLevelPublishScreenTest : public MadeLevelPublishTest {
protected:
    void OpenEditor() {
        Run("frames 10");
        Run("click UICanvas/UIMain/CreateBtn");
        Run("frames 2");
        Run("click UICanvas/UIMadeLevels/New");
        Run("frames 3");
    }
    bool Active(const std::string& path) { return Run("find " + path).Root().Get("active").AsBool(); }
    std::string BarText() {
        return Run("get UICanvas/UIEditor/Publishing/Label Text text").Root().Get("value").AsString();
    }
    float BarFill() {
        return static_cast<float>(
            Run("get UICanvas/UIEditor/Publishing/Fill RectTransform anchorMax").Root().Get("value").At(0).AsNumber());
    }
};

TEST_F(MadeLevelPublishScreenTest, PublishShowsItsProgressWhileTheEditorStaysInHandThenPublishes) {
    OpenEditor();
    Build(kMovers);
    FlyToTheDoor("UICanvas/UIEditor/TopBar/Fly");
    Run("frames 5");
    ASSERT_TRUE(Active("UICanvas/UIEditor")) << "home from the flight comes back to the editor";
    EXPECT_FALSE(Active("UICanvas/UIEditor/Publishing")) << "no bar before Publish";
    Run("click UICanvas/UIEditor/Publish");
    Run("frames 3");
    ASSERT_TRUE(Active("UICanvas/UIEditor/Publishing"));
    EXPECT_EQ(BarText().rfind("Proving the level…", 0), 0u) << BarText();
    const float early = BarFill();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 1.0f);
    // The editor answers while the search runs: a tap on the palette picks a piece.
    Run("click UICanvas/UIEditor/Palette/Saw");
    EXPECT_EQ(Run("get UICanvas/UIEditor UIEditor picked").Root().Get("value").AsInteger(), 3);
    Run("frames 20");
    EXPECT_GE(BarFill(), early) << "the bar never goes back";
    ASSERT_TRUE(WaitFor([&] { return BarText() == "Published."; }, 600)) << BarText();
    EXPECT_EQ(BarFill(), 1.0f);
    EXPECT_TRUE(Proof("published"));
}

TEST_F(MadeLevelPublishScreenTest, ARefusalPointsAtThePieceWithTheRuleAndAnEditClearsIt) {
    OpenEditor();
    // A saw on a slow path: reading it takes longer than the way to it.
    Build({"place 1 Wall 6 2", "place 1 Saw 2 1", "addpoint 1 1 0 0", "addpoint 1 1 0 -3", "set 1 1 speed 0.5"});
    Run("editor save");
    Run("click UICanvas/UIEditor/Publish");
    // The rules are judged a step a frame, and the bar moves through them too.
    Run("frames 1");
    ASSERT_TRUE(Active("UICanvas/UIEditor/Publishing"));
    EXPECT_EQ(BarText().rfind("Proving the level…", 0), 0u) << BarText();
    EXPECT_GT(BarFill(), 0.0f);
    EXPECT_LT(BarFill(), 0.1f);
    ASSERT_TRUE(WaitFor([&] { return Active("UICanvas/UIEditor/Outline"); }, 10));
    EXPECT_EQ(Run("get UICanvas/UIEditor/Outline/Top Image color").Root().Get("value").Dump().substr(0, 6), "[1,0.2")
        << "red";
    const std::string told = Run("get UICanvas/UIEditor/Problem/Label Text text").Root().Get("value").AsString();
    EXPECT_EQ(told.rfind("Saw: it can be touched before a whole cycle", 0), 0u) << told;
    EXPECT_EQ(BarText(), "Not published: " + told);
    // Its path undone by the buttons, the saw stands still; the refusal is gone with the level
    // it was about.
    for (int i = 0; i < 3; ++i) Run("click UICanvas/UIEditor/TopBar/Undo");
    Run("frames 2");
    EXPECT_FALSE(Active("UICanvas/UIEditor/Publishing"));
    EXPECT_FALSE(Active("UICanvas/UIEditor/Problem"));
    // Never flown: that is what it says now.
    Run("click UICanvas/UIEditor/Publish");
    ASSERT_TRUE(WaitFor([&] { return BarText().rfind("Not published:", 0) == 0; }, 600)) << BarText();
    EXPECT_NE(BarText().find("Fly the level to its door yourself first"), std::string::npos) << BarText();
    // Flown by the test flight button and back: the old refusal is gone, and now it publishes.
    FlyToTheDoor("UICanvas/UIEditor/TopBar/Fly");
    Run("frames 5");
    ASSERT_TRUE(Active("UICanvas/UIEditor"));
    EXPECT_FALSE(Active("UICanvas/UIEditor/Publishing"));
    Run("click UICanvas/UIEditor/Publish");
    ASSERT_TRUE(WaitFor([&] { return BarText() == "Published."; }, 600)) << BarText();
}

TEST_F(MadeLevelPublishTest, TheRulesJudgedAStepAtATimeTellWhatTheyTellAtOnceEvenIfTheirBuildGoes) {
    // Late-hand out of the first ring, and a saw read too late: a fault of the rules before
    // late-hand and one of late-hand's steps.
    Build({"new 1", "section add", "place 2 Wall -3.5 0.4", "set 2 0 width 1.2", "set 2 0 height 5.4",
           "place 1 Saw 2 1", "addpoint 1 0 0 0", "addpoint 1 0 0 -3", "set 1 0 speed 0.5"});
    const MadeLevel& level = EditorSession::Current().editor.Level();
    const std::vector<MadeProblem> atOnce = MadeLevelFairness::Problems(level, engine());
    ASSERT_GE(atOnce.size(), 2u);
    MadeLevelFairness judging(level, engine());
    float progress = judging.Progress();
    EXPECT_EQ(progress, 0.0f);
    int steps = 0;
    while (judging.Step()) {
        ++steps;
        EXPECT_GT(judging.Progress(), progress) << "step " << steps;
        progress = judging.Progress();
        if (steps == 3) {
            // The judged level built out of play goes (as with the scene it stood in): it is built again.
            GameObject* built = engine().scene().Find("MadeLevelCheck");
            ASSERT_NE(built, nullptr);
            engine().scene().Destroy(built);
            Run("frames 1");
            progress = 0;
        }
    }
    EXPECT_EQ(judging.Progress(), 1.0f);
    EXPECT_GT(steps, 2 + LevelFairness::kLateHandHeights) << "late-hand goes a height of a ring a step";
    ASSERT_EQ(judging.problems().size(), atOnce.size());
    for (size_t i = 0; i < atOnce.size(); ++i) {
        EXPECT_EQ(judging.problems()[i].rule, atOnce[i].rule) << i;
        EXPECT_EQ(judging.problems()[i].section, atOnce[i].section) << i;
        EXPECT_EQ(judging.problems()[i].piece, atOnce[i].piece) << i;
        EXPECT_EQ(judging.problems()[i].message, atOnce[i].message) << i;
    }
    EXPECT_EQ(engine().scene().Find("MadeLevelCheck"), nullptr) << "nothing of it stays in the scene";
}

struct RuleCase {
    const char* rule;
    int section;
    int piece;
    std::vector<std::string> commands;
};

class MadeLevelRuleTest : public MadeLevelPublishTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(MadeLevelRuleTest, ALevelBreakingTheRuleIsRefusedWithTheRuleAndThePieceNamed) {
    Build(GetParam().commands);
    Run("editor save");
    JsonDocument refused = Publish();
    EXPECT_EQ(Stage(refused), "refused");
    EXPECT_EQ(Rule(refused), GetParam().rule) << refused.Root().Dump();
    EXPECT_EQ(refused.Root().Get("refusal").Get("section").AsInteger(), GetParam().section);
    EXPECT_EQ(refused.Root().Get("refusal").Get("piece").AsInteger(), GetParam().piece);
    EXPECT_FALSE(refused.Root().Get("refusal").Get("message").AsString().empty());
    // The editor's check tells the same first.
    JsonDocument check = Run("editor check");
    ASSERT_GT(check.Root().Get("problems").Size(), 0u);
    EXPECT_EQ(check.Root().Get("problems").At(0).Get("rule").AsString(), GetParam().rule);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MadeLevelRuleTest,
    ::testing::Values(
        // The editor's own rules.
        RuleCase{"reading-time", 1, 0, {"new 1", "place 1 Wall -4 0"}},
        RuleCase{"ring-clear", 1, 0, {"new 1", "section add", "place 1 Saw 9.5 -0.8"}},
        RuleCase{"door-clear", 1, 0, {"new 1", "place 1 Saw 8 -0.8"}},
        RuleCase{"laser-off-time",
                 1,
                 0,
                 {"new 1", "place 1 LaserGate 4 1", "set 1 0 length 2", "set 1 0 period 1.2", "set 1 0 on 0.8"}},
        RuleCase{"way-through", 1, 0, {"new 1", "place 1 Wall 3 -0.8", "set 1 0 width 1", "set 1 0 height 7.8"}},
        // The shipped levels' rules, broken where the editor's own let the piece pass.
        RuleCase{"first-sight", 2, 0, {"new 1", "section add", "place 2 Wall -4.7 1.5", "set 2 0 width 1.2"}},
        // The fault put back on the right piece: the second wall, behind a saw and another wall
        // (the section's own frame walls come first in its template).
        RuleCase{"first-sight",
                 2,
                 2,
                 {"new 1", "section add", "place 2 Saw 5 2", "place 2 Wall 5 -3", "place 2 Wall -4.7 1.5",
                  "set 2 2 width 1.2"}},
        RuleCase{"mover-cycle",
                 1,
                 0,
                 {"new 1", "place 1 Saw 2 1", "addpoint 1 0 0 0", "addpoint 1 0 0 -3", "set 1 0 speed 0.5"}},
        RuleCase{"late-hand",
                 2,
                 0,
                 {"new 1", "section add", "place 2 Wall -3.5 0.4", "set 2 0 width 1.2", "set 2 0 height 5.4"}},
        RuleCase{"door-exit", 1, 0, {"new 1", "place 1 Wall 9.4 1.4", "set 1 0 width 1", "set 1 0 height 1"}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) {
        std::string n;
        for (const char* c = info.param.rule; *c; ++c)
            if (*c != '-') n += *c;
        return n + "Piece" + std::to_string(info.param.piece);
    });

}  // namespace
}  // namespace ov::test
