// The editor as a player uses it: reached from "Create", built by taps on the palette and the
// world, checked, test-flown and back, undone and redone by its buttons, a refused edit toasted,
// and the list of made levels opening and deleting what is stored. Every step is a driver click
// or tap; the driver's own `editor` commands only read the level back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/Gamemanager.h"
#include "scene/GameObject.h"

namespace ov::test {
namespace {

constexpr const char* kEditor = "UICanvas/UIEditor/";

class EditorScreenTest : public GameFixture {
protected:
    void OpenNewLevel() {
        Run("frames 10");
        Run("click UICanvas/UIMain/CreateBtn");
        Run("frames 2");
        Run("click UICanvas/UIMadeLevels/New");
        Run("frames 3");
    }
    JsonDocument Click(const std::string& path) { return Run(std::string("click ") + kEditor + path); }
    /// Picks KIND on the palette and taps the world at X Y.
    void Place(const std::string& kind, int x, int y) {
        Click("Palette/" + kind);
        Run("tap " + std::to_string(x) + " " + std::to_string(y));
    }
    /// The shape of the level on the table ("pieces" per section), without changing it.
    std::string Pieces() { return Run("editor snap on").Root().Get("pieces").Dump(); }
    std::string Code() { return Run("editor code").Root().Get("code").AsString(); }
    std::string TextOf(const std::string& path) {
        return Run(std::string("get ") + kEditor + path + " Text text").Root().Get("value").AsString();
    }
    bool Active(const std::string& path) { return Run("find " + path).Root().Get("active").AsBool(); }
    /// The first toast a command's answer carries, or "".
    static std::string Toast(JsonDocument& answer) {
        const auto caused = answer.Root().Get("caused");  // ANSWER outlives the view
        for (size_t i = 0; i < caused.Size(); ++i)
            if (caused.At(i).Get("kind").AsString() == "toast") return caused.At(i).Get("text").AsString();
        return {};
    }
};

TEST_F(EditorScreenTest, ALevelBuiltByTapsChecksCleanFliesToItsDoorAndComesBackAsItWas) {
    OpenNewLevel();
    Place("Spikes", 740, 550);  // near the floor, which catches it
    Place("Saw", 1000, 250);
    EXPECT_EQ(Pieces(), "[2]");
    // The saw taken and made smaller by its "-" button.
    Run("tap 1000 250");
    EXPECT_EQ(Run(std::string("get ") + kEditor + " UIEditor selected").Root().Get("value").AsInteger(), 1);
    EXPECT_EQ(TextOf("Inspector/Setting0/Label"), "size  1");
    Click("Inspector/Setting0/Minus");
    EXPECT_EQ(TextOf("Inspector/Setting0/Label"), "size  0.9");

    JsonDocument clean = Click("TopBar/Check");
    EXPECT_EQ(Toast(clean), "Every fairness rule holds.");
    EXPECT_EQ(Run("editor check").Root().Get("problems").Dump(), "[]");
    const std::string before = Code();

    Click("TopBar/Fly");
    EXPECT_FALSE(Active(std::string(kEditor).substr(0, 18))) << "the editor gives way to the flight";
    FlySteadyBurstsToTheDoor();
    ASSERT_TRUE(Active("UICanvas/UILevelFinish")) << "the flight reached the door";
    const int id = static_cast<int>(Run("editor list").Root().Get("ids").At(0).AsInteger());
    EXPECT_GT(prefs().GetInt("ORVANTIS" + std::to_string(1000 + id)), 0) << "the flight's record";

    Run("click UICanvas/UILevelFinish/Panel/HomeBtn");
    Run("frames 5");
    EXPECT_TRUE(Active("UICanvas/UIEditor")) << "home from a test flight is the editor";
    EXPECT_FALSE(Active("UICanvas/UIMain"));
    EXPECT_EQ(Code(), before);
    Click("TopBar/Back");
    Run("frames 2");
    EXPECT_TRUE(Active("UICanvas/UIMain")) << "and the editor's home is the home screen";
}

TEST_F(EditorScreenTest, UndoAndRedoButtonsWalkTheEditsBothWays) {
    OpenNewLevel();
    Place("Wall", 700, 400);
    Run("tap 700 400");
    Click("Inspector/Turn");
    EXPECT_EQ(Pieces(), "[1]");
    const std::string turned = Code();
    Click("TopBar/Undo");  // the turn
    EXPECT_NE(Code(), turned);
    Click("TopBar/Undo");  // the wall
    EXPECT_EQ(Pieces(), "[0]");
    JsonDocument nothing = Click("TopBar/Undo");
    EXPECT_FALSE(Toast(nothing).empty()) << "nothing left to undo is said, not silent";
    Click("TopBar/Redo");
    Click("TopBar/Redo");
    EXPECT_EQ(Code(), turned);
}

TEST_F(EditorScreenTest, ARefusedEditIsToastedAndChangesNothing) {
    OpenNewLevel();
    Place("Wall", 700, 400);
    const std::string before = Code();
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the only section removed", {"click UICanvas/UIEditor/TopBar/SectionRemove"}},
        {"the wall dragged above the ceiling",
         {"hold 700 400", "frames 2", "pointer 700 120", "frames 2", "release", "frames 2"}},
    };
    for (const Case& c : cases) {
        Run("seconds 1");  // toasts come at most one every 0.39 s
        std::string toast;
        for (const std::string& line : c.lines) {
            JsonDocument answer = Run(line);
            if (toast.empty()) toast = Toast(answer);
        }
        EXPECT_FALSE(toast.empty()) << c.what;
        EXPECT_EQ(Code(), before) << c.what;
    }
}

TEST_F(EditorScreenTest, CheckOutlinesTheFailingPieceInRedWithTheRuleBesideIt) {
    OpenNewLevel();
    Place("Saw", 760, 330);
    Place("Wall", 250, 400);  // where the player is on it before a second has passed
    EXPECT_EQ(Pieces(), "[2]");
    JsonDocument check = Run("editor check");
    const auto problems = check.Root().Get("problems");
    ASSERT_EQ(problems.Size(), 1u);
    Click("TopBar/Check");
    EXPECT_TRUE(Active("UICanvas/UIEditor/Outline"));
    EXPECT_EQ(Run("get UICanvas/UIEditor/Outline/Top Image color").Root().Get("value").Dump().substr(0, 6), "[1,0.2")
        << "red";
    EXPECT_EQ(TextOf("Problem/Label"), problems.At(0).Get("message").AsString());
    EXPECT_NE(TextOf("Problem/Label").find("Wall"), std::string::npos);
    // The wall dragged right, out of the reading time: the next check is clean.
    Run("hold 250 400");
    Run("frames 2");
    Run("pointer 700 400");
    Run("frames 2");
    Run("release");
    Run("frames 2");
    EXPECT_FALSE(Active("UICanvas/UIEditor/Problem"));
    EXPECT_EQ(Run("editor check").Root().Get("problems").Dump(), "[]");
}

TEST_F(EditorScreenTest, MyLevelsOpensAStoredLevelAndDeletesOne) {
    Run("editor new 3");
    Run("editor name Caves");
    Run("editor place 1 Saw 2 1");
    Run("editor section add");
    Run("editor save");
    const std::string caves = Code();
    Run("editor new 2");
    Run("editor save");
    Run("frames 10");
    Run("click UICanvas/UIMain/CreateBtn");
    Run("frames 2");
    // Newest first.
    EXPECT_EQ(Run("get UICanvas/UIMadeLevels/Row1/Label Text text").Root().Get("value").AsString(),
              "Caves   World 3   Sections 2");
    EXPECT_FALSE(Active("UICanvas/UIMadeLevels/Row2"));
    Run("click UICanvas/UIMadeLevels/Row1/Open");
    Run("frames 2");
    EXPECT_EQ(Code(), caves);
    EXPECT_EQ(TextOf("TopBar/World/Label"), "World 3");
    EXPECT_EQ(TextOf("TopBar/Section/Label"), "1/2");
    Click("Name");
    Run("type \"\\b\\b\\b\\b\\bDeep caves\\n\"");

    Click("TopBar/Back");
    Run("frames 2");
    Run("click UICanvas/UIMain/CreateBtn");
    Run("frames 2");
    Run("click UICanvas/UIMadeLevels/Row0/Delete");
    EXPECT_EQ(Run("editor list").Root().Get("ids").Size(), 1u);
    EXPECT_EQ(Run("get UICanvas/UIMadeLevels/Row0/Label Text text").Root().Get("value").AsString(),
              "Deep caves   World 3   Sections 2")
        << "renamed in the editor's name field and kept on the way home";
}

TEST_F(EditorScreenTest, AFlightFromTheSectionInViewStartsAtItsPortalShowsTheNameAndKeepsNothing) {
    OpenNewLevel();
    Click("Name");
    Run("type \"Two rooms\\n\"");
    EXPECT_FALSE(Active("UICanvas/UIEditor/FlyHere")) << "from the first section it is the same flight as TEST FLY";
    Click("TopBar/SectionAdd");
    ASSERT_EQ(TextOf("TopBar/Section/Label"), "2/2");
    Click("FlyHere");
    Run("frames 5");
    ASSERT_TRUE(Active("UICanvas/UILevelMain"));
    EXPECT_EQ(Run("get UICanvas/UILevelMain/LevelChip/Level Text text").Root().Get("value").AsString(), "Two rooms")
        << "the HUD calls a made level by its name";
    // The first section's ring stands at -0.8 (in the section, whose middle is 0.54 up): the
    // player comes out of the portal there, not where a flight from the start begins.
    const Vec3 at = Gamemanager::Instance()->playerGo->Position();
    EXPECT_NEAR(at.x, -9.5f, 0.01f);
    EXPECT_NEAR(at.y, -0.8f + 0.54f, 0.01f);
    EXPECT_EQ(Run("get UICanvas/UILevelMain/LevelChip/Level Text text").Root().Get("value").AsString(), "Two rooms");
    FlySteadyBurstsToTheDoor();
    ASSERT_TRUE(Active("UICanvas/UILevelFinish")) << "the flight from the second section reached the door";
    // Practice from a later section is no run of the level: no record, attempt, furthest or ghost.
    JsonDocument stored = Run("prefs");
    const auto keys = stored.Root().Get("prefs").Keys();
    EXPECT_FALSE(keys.empty());
    for (const std::string& key : keys)
        EXPECT_TRUE(key.find("ORVANTIS") == std::string::npos || key.find("100") == std::string::npos) << key;
    Run("click UICanvas/UILevelFinish/Panel/HomeBtn");
    Run("frames 5");
    EXPECT_TRUE(Active("UICanvas/UIEditor"));
    EXPECT_EQ(TextOf("TopBar/Section/Label"), "2/2") << "back on the section flown from";
}

TEST_F(EditorScreenTest, GameOverLeadsBackToTheEditorOnlyFromATestFlight) {
    // Thrust held from the start flies into the ceiling.
    auto crash = [this](const char* what) {
        Run("frames 30");
        Run("tap 640 360");
        Run("hold");
        ASSERT_TRUE(WaitFor([&] { return Exists("UICanvas/UIGameOver"); }, 1200)) << what;
        Run("release");
        Run("frames 60");
    };
    OpenNewLevel();
    Click("TopBar/Fly");
    crash("a test flight");
    EXPECT_TRUE(Active("UICanvas/UIGameOver/Panel/EditorBtn"));
    Run("click UICanvas/UIGameOver/Panel/EditorBtn");
    Run("frames 5");
    EXPECT_TRUE(Active("UICanvas/UIEditor")) << "one press from game over back to the editor";
    EXPECT_FALSE(Active("UICanvas/UIGameOver"));
    EXPECT_FALSE(Active("UICanvas/UILevelMain"));

    Click("TopBar/Back");
    Run("frames 2");
    Run("load 1");
    crash("a shipped level");
    EXPECT_FALSE(Active("UICanvas/UIGameOver/Panel/EditorBtn")) << "the shipped levels' game over is as it was";
    Run("click UICanvas/UIGameOver/Panel/RetryBtn");
    Run("frames 5");
    EXPECT_FALSE(Active("UICanvas/UIGameOver")) << "retry still retries";
    EXPECT_TRUE(Active("UICanvas/UILevelMain"));
}

}  // namespace
}  // namespace ov::test
