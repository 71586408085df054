// The editor as a player uses it: reached from "Create", built by taps on the palette and the
// world, checked, test-flown and back, undone and redone by its buttons, a refused edit toasted,
// and the list of made levels opening and deleting what is stored. Every step is a driver click
// or tap, a key or a touch; the driver's own `editor` commands read the level back (and lay out
// one fixture the taps could not draw exactly).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/OVUtility.h"
#include "editor/LevelEditor.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelProofs.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "text/FontSet.h"
#include "text/TextLayout.h"
#include "ui/Text.h"
#include "ui/UILayout.h"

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
    /// The level on the table, read back from its share code.
    MadeLevel Table() {
        std::string error;
        std::optional<MadeLevel> level = MadeLevelCode::Decode(Code(), error);
        EXPECT_TRUE(level.has_value()) << error;
        return level.value_or(MadeLevel::New(1));
    }
    const MadePiece& Piece(const MadeLevel& level, int index) {
        return level.sections[0].pieces[static_cast<size_t>(index)];
    }
    /// A new level of one saw called "Sky saws", its sharing panel up; its code.
    std::string ShareSkySaws() {
        OpenNewLevel();
        Place("Saw", 760, 330);
        Click("Name");
        Run("type \"Sky saws\\n\"");
        Click("Palette/Share");
        return Code();
    }
    /// The middle of a UI element on screen.
    Vec2 Centre(const std::string& path) {
        JsonDocument r = Run("rect " + path);
        const auto rect = r.Root().Get("rect");
        return {static_cast<float>(rect.At(0).AsNumber() + rect.At(2).AsNumber() / 2),
                static_cast<float>(rect.At(1).AsNumber() + rect.At(3).AsNumber() / 2)};
    }
    /// A press at FROM dragged to TO and let go.
    void Drag(Vec2 from, Vec2 to) {
        Run("hold " + std::to_string(from.x) + " " + std::to_string(from.y));
        Run("frames 2");
        Run("pointer " + std::to_string((from.x + to.x) / 2) + " " + std::to_string((from.y + to.y) / 2));
        Run("frames 1");
        Run("pointer " + std::to_string(to.x) + " " + std::to_string(to.y));
        Run("frames 2");
        Run("release");
        Run("frames 2");
    }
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
    // A tap on the ceiling wall puts the piece against the ceiling rather than refusing it.
    Place("Saw", 700, 120);
    ASSERT_EQ(Pieces(), "[3]");
    EXPECT_EQ(Piece(Table(), 2).position.y, MadeLevel::kMaxY);
    Click("Inspector/Delete");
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
    EXPECT_EQ(Run("get UICanvas/UILevelMain/LevelChip/Level Text text").Root().Get("value").AsString(), "Untitled")
        << "a level never named is called as My levels calls it, not by its number";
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

TEST_F(EditorScreenTest, ADraggedPieceFollowsTheFingerAndIsPutBackWhenTheMoveIsRefused) {
    OpenNewLevel();
    Place("Wall", 700, 400);
    const std::string before = Code();
    // The drawn wall: the frame's three walls come first in its section.
    auto x = [&] {
        JsonDocument d = Run("dump Level/MadeLevel/Section1/Wall4");
        return d.Root().Get("tree").Get("transform").Get("position").At(0).AsNumber();
    };
    const double from = x();
    Run("hold 700 400");
    Run("frames 2");
    Run("pointer 790 400");
    Run("frames 2");
    EXPECT_GT(x(), from + 1) << "the wall goes with the finger";
    EXPECT_EQ(Code(), before) << "nothing is stored before it is let go";
    const Vec2 outline = Centre("UICanvas/UIEditor/Outline");
    EXPECT_NEAR(outline.x, 790, 12) << "the outline round the wall where it is now";
    Run("pointer 790 120");  // above the ceiling, where it may not stand
    Run("frames 2");
    Run("release");
    Run("frames 2");
    EXPECT_EQ(Code(), before);
    EXPECT_DOUBLE_EQ(x(), from) << "refused, the wall is back where it stood";
}

TEST_F(EditorScreenTest, TheDriversFlightFromTheEditorScreenIsTheButtonsFlight) {
    OpenNewLevel();
    Place("Wall", 800, 400);
    ASSERT_TRUE(Run("editor fly").Root().Get("ok").AsBool());
    Run("frames 5");
    EXPECT_FALSE(Active("UICanvas/UIEditor")) << "the screen gives way to the flight, as for TEST FLY";
    EXPECT_TRUE(Active("UICanvas/UILevelMain"));
    Run("click UICanvas/UILevelMain/PauseBtn");
    Run("click UICanvas/UILevelPause/Panel/HomeBtn");
    Run("frames 5");
    EXPECT_TRUE(Active("UICanvas/UIEditor")) << "and the flight's home is the editor";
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

TEST_F(EditorScreenTest, AMyLevelsRowWithEverythingOnItKeepsToOneReadableLine) {
    // The longest name the field takes, a record and the published mark: the most a row says.
    Run("editor new 4");
    Run("editor name The longest way down ever");
    Run("editor place 1 Saw 2 1");
    const int id = static_cast<int>(Run("editor save").Root().Get("id").AsInteger());
    OVUtility::SetRecord(GameDefine::MadeLevelBase + id, 3599 * 60);
    MadeLevelProofs(prefs()).MarkPublished(id, Code(), {"frames 1"});
    Run("frames 10");
    Run("click UICanvas/UIMain/CreateBtn");
    Run("frames 2");
    const GameObject* label = app().engine().scene().Find("UICanvas/UIMadeLevels/Row0/Label");
    ASSERT_NE(label, nullptr);
    const Text& text = *label->GetComponent<Text>();
    ASSERT_NE(text.text.find("Published"), std::string::npos) << text.text;
    ASSERT_NE(text.text.find("Best"), std::string::npos) << text.text;
    UINodeState state;
    ASSERT_TRUE(UILayout::StateOf(*label, state));
    FontSet fonts;
    const TextLayoutResult r = LayoutText(fonts, text.text, text.Style(1), int(std::lround(state.geometry.local.w)),
                                          int(std::lround(state.geometry.local.h)));
    EXPECT_TRUE(r.fits && !r.truncated) << text.text;
    EXPECT_EQ(r.lines.size(), 1u) << "\"" << text.text << "\" wraps";
    EXPECT_GE(r.size, 20) << "at a readable size";

    // Opened in the editor and left, a level keeps the whole of a long name (an imported one
    // may have one longer than is comfortable to type).
    Run("editor new 1");
    Run("editor name A name of forty letters or so, imported");
    Run("editor save");
    Run("click UICanvas/UIMadeLevels/Back");
    Run("frames 2");
    Run("click UICanvas/UIMain/CreateBtn");
    Run("frames 2");
    Run("click UICanvas/UIMadeLevels/Row0/Open");
    Run("frames 2");
    Click("TopBar/Back");
    Run("frames 2");
    EXPECT_EQ(Table().name, "A name of forty letters or so, imported");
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
    // How far the crashed flight got stands beside the level in "My levels".
    const int id = static_cast<int>(Run("editor list").Root().Get("ids").At(0).AsInteger());
    const int furthest = prefs().GetInt("ORVANTIS_FURTHEST" + std::to_string(1000 + id));
    EXPECT_GT(furthest, 0);
    Run("click UICanvas/UIMain/CreateBtn");
    Run("frames 2");
    const std::string row = Run("get UICanvas/UIMadeLevels/Row0/Label Text text").Root().Get("value").AsString();
    EXPECT_NE(row.find("   Furthest " + std::to_string(furthest) + "%"), std::string::npos) << row;
    Run("click UICanvas/UIMadeLevels/Back");
    Run("frames 2");
    Run("load 1");
    crash("a shipped level");
    EXPECT_FALSE(Active("UICanvas/UIGameOver/Panel/EditorBtn")) << "the shipped levels' game over is as it was";
    Run("click UICanvas/UIGameOver/Panel/RetryBtn");
    Run("frames 5");
    EXPECT_FALSE(Active("UICanvas/UIGameOver")) << "retry still retries";
    EXPECT_TRUE(Active("UICanvas/UILevelMain"));
}

TEST_F(EditorScreenTest, PathPointsAreDraggedAddedAndRemovedByTheirHandles) {
    OpenNewLevel();
    Place("MovingBlock", 600, 400);  // placed and selected, its two points on handles
    ASSERT_TRUE(Active("UICanvas/UIEditor/Handles/P1"));
    EXPECT_FALSE(Active("UICanvas/UIEditor/Handles/P2"));
    EXPECT_EQ(TextOf("Inspector/Points/Label"), "path points  2");
    const MadePiece before = Piece(Table(), 0);

    // The second point dragged right: it moves alone, the block stays where it stands.
    const Vec2 handle = Centre("UICanvas/UIEditor/Handles/P1");
    Drag(handle, {handle.x + 120, handle.y});
    const MadePiece dragged = Piece(Table(), 0);
    EXPECT_EQ(dragged.position, before.position);
    EXPECT_EQ(dragged.points[0], before.points[0]);
    EXPECT_GT(dragged.points[1].x, before.points[1].x + 1);
    EXPECT_EQ(dragged.points[1].y, before.points[1].y);
    EXPECT_NEAR(Centre("UICanvas/UIEditor/Handles/P1").x, handle.x + 120, 20) << "the handle where it was let go";
    // The leg between them is one line from handle to handle, turned to the slant the drag gave it.
    {
        const Vec2 a = Centre("UICanvas/UIEditor/Handles/P0"), b = Centre("UICanvas/UIEditor/Handles/P1");
        JsonDocument reply = Run("rect UICanvas/UIEditor/Handles/L0");
        const auto leg = reply.Root().Get("rect");
        ASSERT_GT(std::fabs(b.y - a.y), 40) << "the leg slants";
        EXPECT_NEAR(leg.At(0).AsNumber(), std::min(a.x, b.x), 6);
        EXPECT_NEAR(leg.At(1).AsNumber(), std::min(a.y, b.y), 6);
        EXPECT_NEAR(leg.At(2).AsNumber(), std::fabs(b.x - a.x), 10);
        EXPECT_NEAR(leg.At(3).AsNumber(), std::fabs(b.y - a.y), 10);
        EXPECT_FALSE(Active("UICanvas/UIEditor/Handles/L1")) << "a path of two points has one leg";
    }

    // With the first point taken, "+" puts one halfway to the second; "-" takes the one selected.
    Run("tap " + std::to_string(Centre("UICanvas/UIEditor/Handles/P0").x) + " " +
        std::to_string(Centre("UICanvas/UIEditor/Handles/P0").y));
    Click("Inspector/Points/Plus");
    const MadePiece added = Piece(Table(), 0);
    ASSERT_EQ(added.points.size(), 3u);
    EXPECT_NEAR(added.points[1].x, (dragged.points[0].x + dragged.points[1].x) / 2, LevelEditor::kGrid);
    EXPECT_NEAR(added.points[1].y, (dragged.points[0].y + dragged.points[1].y) / 2, LevelEditor::kGrid);
    EXPECT_EQ(TextOf("Inspector/Points/Label"), "path points  3");
    EXPECT_TRUE(Active("UICanvas/UIEditor/Handles/P2"));
    Click("Inspector/Points/Minus");  // the new point, still selected
    EXPECT_EQ(Piece(Table(), 0).points, dragged.points);
    Run("seconds 1");
    JsonDocument refused = Click("Inspector/Points/Minus");
    EXPECT_FALSE(Toast(refused).empty()) << "a moving block needs two points";
    EXPECT_EQ(Piece(Table(), 0).points, dragged.points);

    // A rock's outline closes: a point after its last goes between the last and the first.
    Place("Rock", 950, 420);
    const MadePiece rock = Piece(Table(), 1);
    const Vec2 last = Centre("UICanvas/UIEditor/Handles/P3");
    EXPECT_TRUE(Active("UICanvas/UIEditor/Handles/L3")) << "an outline closes: a leg from its last point to its first";
    EXPECT_FALSE(Active("UICanvas/UIEditor/Handles/L4"));
    Run("tap " + std::to_string(last.x) + " " + std::to_string(last.y));
    Click("Inspector/Points/Plus");
    const MadePiece grown = Piece(Table(), 1);
    ASSERT_EQ(grown.points.size(), rock.points.size() + 1);
    EXPECT_NEAR(grown.points.back().x, (rock.points.front().x + rock.points.back().x) / 2, LevelEditor::kGrid);
    EXPECT_EQ(TextOf("Inspector/Points/Label"), "outline points  5");
}

TEST_F(EditorScreenTest, DesktopKeysUndoRedoDeleteNudgeTurnAndLetGo) {
    OpenNewLevel();
    Place("Wall", 700, 400);
    const MadePiece wall = Piece(Table(), 0);
    struct Case {
        const char* key;
        float dx, dy, rotation;
    };
    // Each press on the wall as the one before left it.
    const Case cases[] = {
        {"right", 0.25f, 0, 0},           {"up", 0.25f, 0.25f, 0},
        {"shift+left", -0.75f, 0.25f, 0}, {"r", -0.75f, 0.25f, 90},
        {"ctrl+z", -0.75f, 0.25f, 0},     {"ctrl+y", -0.75f, 0.25f, 90},
        {"ctrl+z", -0.75f, 0.25f, 0},     {"ctrl+shift+z", -0.75f, 0.25f, 90},
    };
    for (const Case& c : cases) {
        Run(std::string("key ") + c.key);
        const MadePiece now = Piece(Table(), 0);
        EXPECT_NEAR(now.position.x, wall.position.x + c.dx, 0.001f) << c.key;
        EXPECT_NEAR(now.position.y, wall.position.y + c.dy, 0.001f) << c.key;
        EXPECT_NEAR(now.rotation, c.rotation, 0.001f) << c.key;
    }
    Run("key delete");
    EXPECT_EQ(Pieces(), "[0]");
    Run("key ctrl+z");
    EXPECT_EQ(Pieces(), "[1]");

    // The keys are the editor's only while it is up: in a test flight begun with the wall
    // selected, Esc pauses the run as ever.
    Run("tap 700 400");
    ASSERT_GE(Run(std::string("get ") + kEditor + " UIEditor selected").Root().Get("value").AsInteger(), 0);
    Click("TopBar/Fly");
    Run("frames 30");
    Run("tap 640 360");
    Run("key escape");
    Run("frames 5");
    ASSERT_TRUE(Active("UICanvas/UILevelPause"));
    Run("click UICanvas/UILevelPause/Panel/HomeBtn");
    Run("frames 5");
    ASSERT_TRUE(Active("UICanvas/UIEditor"));

    // Esc lets go of the piece first; then, with nothing selected, it is the screen's way home.
    Run("tap 700 400");
    ASSERT_GE(Run(std::string("get ") + kEditor + " UIEditor selected").Root().Get("value").AsInteger(), 0);
    Run("key escape");
    EXPECT_EQ(Run(std::string("get ") + kEditor + " UIEditor selected").Root().Get("value").AsInteger(), -1);
    EXPECT_TRUE(Active("UICanvas/UIEditor"));
    Run("key escape");
    Run("frames 2");
    EXPECT_TRUE(Active("UICanvas/UIMain"));
}

TEST_F(EditorScreenTest, TwoFingersPinchTheZoomAndPlaceNothing) {
    OpenNewLevel();
    Click("Palette/Saw");  // a kind picked: a lone tap would place it
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    const float start = cam->orthographicSize;
    Run("touch 0 down 500 400");
    Run("frames 1");
    Run("touch 1 down 700 400");
    Run("frames 1");
    Run("touch 1 move 900 400");  // the fingers twice as far apart: a closer look
    Run("frames 1");
    EXPECT_NEAR(cam->orthographicSize, start / 2, 0.01f) << "twice the spread, twice as close";
    Run("touch 1 up 900 400");
    Run("touch 0 up 500 400");
    Run("frames 2");
    EXPECT_EQ(Pieces(), "[0]") << "the end of a pinch places nothing";
    // The wheel zooms the other way, out to the bound.
    app().engine().Find<Input>()->InjectWheel(-20);
    Run("frames 1");
    EXPECT_NEAR(cam->orthographicSize, start * 1.5f / 1.25f, 0.01f);
}

TEST_F(EditorScreenTest, APieceIsTakenWhereItsColliderIsNotAnywhereInItsBox) {
    OpenNewLevel();
    // A triangle of rock, laid out by the driver: its box is 4 m by 3 m and half of it is empty.
    Run("editor place 1 Rock 0 -1");
    Run("editor removepoint 1 0 3");
    Run("editor point 1 0 0 0 0");
    Run("editor point 1 0 1 4 0");
    Run("editor point 1 0 2 0 3");
    Run("frames 2");
    // Section 1 stands 0.54 m up in the world.
    auto screen = [](float x, float y) { return Camera::Main()->WorldToScreen({x, y + 0.54f, 0}); };
    struct Case {
        const char* what;
        Vec2 at;  // in the section, metres
        int taken;
    };
    const Case cases[] = {
        {"inside the triangle", {1, 0}, 0},
        {"in its box, past the slope", {3, 1.5f}, -1},
        {"just off its edge, within reach", {2, -1.2f}, 0},
        {"far from it", {-6, 0}, -1},
    };
    for (const Case& c : cases) {
        const Vec2 at = screen(c.at.x, c.at.y);
        Run("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
        EXPECT_EQ(Run(std::string("get ") + kEditor + " UIEditor selected").Root().Get("value").AsInteger(), c.taken)
            << c.what;
    }
    // The outline is the collider's box, 4 by 3 (the frame stands 6 px clear on each side).
    const Vec2 inside = screen(1, 0);
    Run("tap " + std::to_string(inside.x) + " " + std::to_string(inside.y));
    JsonDocument r = Run("rect UICanvas/UIEditor/Outline");
    const auto rect = r.Root().Get("rect");
    const Vec2 a = screen(0, -1), b = screen(4, 2);
    EXPECT_NEAR(rect.At(0).AsNumber(), a.x - 6, 3);
    EXPECT_NEAR(rect.At(1).AsNumber(), b.y - 6, 3);
    EXPECT_NEAR(rect.At(2).AsNumber(), b.x - a.x + 12, 3);
    EXPECT_NEAR(rect.At(3).AsNumber(), a.y - b.y + 12, 3);
}

TEST_F(EditorScreenTest, ALevelTravelsAsACodeThroughTheClipboardAndComesInAsANewLevel) {
    const std::string code = ShareSkySaws();
    EXPECT_EQ(TextOf("Share/Panel/Code/Text").substr(0, 10), code.substr(0, 10)) << "the code on the panel";
    Click("Share/Panel/Copy");
    EXPECT_EQ(Run("clipboard").Root().Get("text").AsString(), code);
    Run("key ctrl+z");
    EXPECT_EQ(Code(), code) << "while the panel is up, the editor's keys wait";
    EXPECT_FALSE(TextOf("Share/Panel/Message").empty());

    // A friend's level, pasted with the blanks a message gives it.
    MadeLevel friends = MadeLevel::New(3);
    friends.name = "Friend";
    friends.sections[0].pieces.push_back(MadePiece::Make(PieceKind::Wall, {2, 0}));
    Run("clipboard \"  " + MadeLevelCode::Encode(friends) + "\n\"");
    Click("Share/Panel/Paste");
    Click("Share/Panel/Import");
    Run("frames 2");
    EXPECT_EQ(Code(), MadeLevelCode::Encode(friends)) << "the friend's level on the table";
    EXPECT_EQ(TextOf("TopBar/World/Label"), "World 3");
    EXPECT_EQ(Run("editor list").Root().Get("ids").Size(), 2u) << "kept as a new level, and the first kept too";
    Run("editor open " + std::to_string(Run("editor list").Root().Get("ids").At(0).AsInteger()));
    EXPECT_EQ(Code(), code) << "the level that was on the table, stored as it was";
    EXPECT_NE(TextOf("Share/Panel/Message").find("Imported"), std::string::npos);
    Run("key escape");
    EXPECT_FALSE(Active("UICanvas/UIEditor/Share")) << "Esc closes the panel";
    EXPECT_TRUE(Active("UICanvas/UIEditor"));
}

TEST_F(EditorScreenTest, DamagedAndHostileCodesAreRefusedOnTheScreenAndChangeNothingStored) {
    OpenNewLevel();
    Place("Saw", 760, 330);
    Click("TopBar/Back");  // stored
    Run("frames 2");
    Run("click UICanvas/UIMain/CreateBtn");
    Run("frames 2");
    Run("click UICanvas/UIMadeLevels/Row0/Open");
    Run("frames 2");
    const std::string table = Code();
    Click("Palette/Share");
    JsonDocument before = Run("prefs");
    const std::string stored = before.Root().Get("prefs").Dump();

    MadeLevel outside = MadeLevel::New(2);
    outside.sections[0].pieces.push_back(MadePiece::Make(PieceKind::Saw, {40, 0}));
    MadeLevel wrongKind = MadeLevel::New(2);
    wrongKind.sections[0].pieces.push_back(MadePiece::Make(PieceKind::Saw, {0, 0}));
    wrongKind.sections[0].pieces[0].settings[0] = std::numeric_limits<float>::quiet_NaN();
    std::string flipped = table;
    flipped[table.size() / 2] = flipped[table.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a huge paste", "ORV1-" + std::string(MadeLevelCode::kMaxCodeBytes + 10, 'A'), "far too long"},
        {"a deep nest of brackets", std::string(5000, '[') + std::string(5000, ']'), "not a level code"},
        {"text of the wrong kind", "{\"world\": \"one\", \"sections\": [{\"pieces\": 7}]}", "not a level code"},
        {"a setting that is no number", MadeLevelCode::Encode(wrongKind),
         "size is outside"},  // the setting as the inspector names it
        {"a piece outside its section", MadeLevelCode::Encode(outside), "outside the section"},
        {"a character changed", flipped, "damaged"},
    };
    for (const Case& c : cases) {
        Run("clipboard \"" + c.text + "\"");
        Click("Share/Panel/Paste");  // a paste too long for a code is refused at once
        if (TextOf("Share/Panel/Message").empty()) Click("Share/Panel/Import");
        const std::string said = TextOf("Share/Panel/Message");
        EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(Run("get UICanvas/UIEditor/Share/Panel/Message Text color").Root().Get("value").Dump().substr(0, 3),
                  "[1,")
            << c.what << ": in red";
        EXPECT_EQ(Code(), table) << c.what;
        JsonDocument after = Run("prefs");
        EXPECT_EQ(after.Root().Get("prefs").Dump(), stored) << c.what;
    }
}

TEST_F(EditorScreenTest, ALevelIsWrittenToAFileInTheDataFolderAndReadBackOnlyFromThere) {
    const std::string code = ShareSkySaws();
    EXPECT_EQ(TextOf("Share/Panel/File/Text"), "Sky saws.orv") << "named after the level";
    Click("Share/Panel/Export");
    const std::filesystem::path file = app().engine().config().dataDir / "Sky saws.orv";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, code);
    EXPECT_EQ(TextOf("Share/Panel/File0/Label"), "Sky saws.orv") << "offered among the folder's level files";
    EXPECT_FALSE(Active("UICanvas/UIEditor/Share/Panel/File1"));

    // Names that would lead out of the folder, or onto the game's own files, are refused.
    JsonDocument before = Run("prefs");
    const std::string stored = before.Root().Get("prefs").Dump();
    for (const char* name : {"../outside", "/tmp/outside.orv", "sub/inner.orv", "prefs.db", ".hidden"}) {
        Click("Share/Panel/File");
        Run("type \"" + std::string(40, '\b') + name + "\"");
        Click("Share/Panel/Export");
        EXPECT_NE(TextOf("Share/Panel/Message").find("data folder"), std::string::npos) << name;
        Click("Share/Panel/Load");
        EXPECT_NE(TextOf("Share/Panel/Message").find("data folder"), std::string::npos) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(app().engine().config().dataDir.parent_path() / "outside.orv"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/outside.orv"));
    JsonDocument after = Run("prefs");
    EXPECT_EQ(after.Root().Get("prefs").Dump(), stored);

    // The file chosen among those of the folder and read back: a new level with the same code.
    Click("Share/Panel/File0");
    EXPECT_EQ(TextOf("Share/Panel/File/Text").rfind("Sky saws.orv|", 0), 0u) << "in the field, which has the typing";
    Click("Share/Panel/Load");
    EXPECT_NE(TextOf("Share/Panel/Message").find("Imported"), std::string::npos) << TextOf("Share/Panel/Message");
    EXPECT_EQ(Code(), code);
    EXPECT_EQ(Run("editor list").Root().Get("ids").Size(), 2u);
}

}  // namespace
}  // namespace ov::test
