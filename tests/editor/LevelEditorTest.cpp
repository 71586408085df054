// The editing commands: each change lands snapped on the grid, can be undone and redone, and a
// command that would put something where the level could not be built changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/LevelEditor.h"

namespace {

// Drives LevelEditor's commands and compares the level they leave behind. Sections are counted
// from 1 and pieces from 0; Place gives the new piece's index, or -1 when it refuses, and the
// other commands answer true or false. A refused command must leave the level as it was and put
// its reason in LastRefusal. The path test also builds levels by hand, to see that the level's own
// check and the editor refuse the same points.
TEST(LevelEditorTest, PlacesMovesTurnsResizesAndDeletesOnTheGrid) {
    LevelEditor editor;
    const int wall = editor.Place(1, PieceKind::Wall, {-3.1f, -1.62f});
    ASSERT_EQ(wall, 0) << editor.LastRefusal();
    // The position goes to the nearest quarter metre: -3.1 to -3.0 and -1.62 to -1.5. The move
    // below does the same, 2.37 becoming 2.25 and 0.4 becoming 0.5.
    EXPECT_EQ(editor.Level().sections[0].pieces[0].position, ov::Vec2(-3.0f, -1.5f));

    ASSERT_TRUE(editor.Move(1, wall, {2.37f, 0.4f}));
    EXPECT_EQ(editor.Level().sections[0].pieces[0].position, ov::Vec2(2.25f, 0.5f));
    // 405.04 is a full turn and 45.04 degrees; the turn is taken off and the rest rounded to 45.
    ASSERT_TRUE(editor.Rotate(1, wall, 405.04f));
    EXPECT_FLOAT_EQ(editor.Level().sections[0].pieces[0].rotation, 45.0f);
    ASSERT_TRUE(editor.SetSetting(1, wall, "height", 2.04f));
    EXPECT_FLOAT_EQ(editor.Level().sections[0].pieces[0].Setting("height"), 2.0f);

    editor.snapping = false;
    // Even with snapping off a position is rounded, to hundredths: 2.373 becomes 2.37 and 0.418
    // becomes 0.42.
    ASSERT_TRUE(editor.Move(1, wall, {2.373f, 0.418f}));
    EXPECT_EQ(editor.Level().sections[0].pieces[0].position, ov::Vec2(2.37f, 0.42f));

    ASSERT_TRUE(editor.Delete(1, wall));
    EXPECT_TRUE(editor.Level().sections[0].pieces.empty());
}

TEST(LevelEditorTest, UndoAndRedoWalkEveryChangeBothWays) {
    LevelEditor editor;
    // states[i] is the whole level after i changes, with the untouched level at 0. Comparing whole
    // levels shows a change that was undone in part or that touched something else.
    std::vector<MadeLevel> states = {editor.Level()};
    editor.Place(1, PieceKind::Saw, {0, 0});
    states.push_back(editor.Level());
    editor.AddSection();
    states.push_back(editor.Level());
    editor.Place(2, PieceKind::LaserGate, {4, -1});
    states.push_back(editor.Level());
    editor.SetSetting(2, 0, "period", 3.0f);
    states.push_back(editor.Level());
    editor.SetWorld(3);
    states.push_back(editor.Level());

    // The index is unsigned, so the loop has to stop at 1; it reads states[i - 1], which at the
    // last pass is the untouched level.
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(editor.Level(), states[i - 1]) << "after undoing change " << i;
    }
    EXPECT_FALSE(editor.Undo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(editor.Redo());
        EXPECT_EQ(editor.Level(), states[i]) << "after redoing change " << i;
    }
    EXPECT_FALSE(editor.Redo());

    // A new change after an undo drops what could have been redone.
    editor.Undo();
    editor.Rename("Mine");
    EXPECT_FALSE(editor.History().CanRedo());
}

TEST(LevelEditorTest, RefusedCommandsChangeNothingAndSayWhy) {
    struct Case {
        const char* what;
        std::function<bool(LevelEditor&)> command;
    };
    // The commands count on the level set up in the loop below: one section holding one wall,
    // piece 0, at x = 8. So piece 5 and section 4 do not exist, and section 1 is the last one
    // left. Place answers with an index, which the comparison with 0 turns into the bool the table
    // needs.
    const std::vector<Case> cases = {
        {"a piece outside its section", [](LevelEditor& e) { return e.Move(1, 0, {30, 0}); }},
        {"a piece below the floor", [](LevelEditor& e) { return e.Move(1, 0, {0, -6}); }},
        {"a wall reaching out of the section", [](LevelEditor& e) { return e.SetSetting(1, 0, "width", 23); }},
        {"a piece that is not there", [](LevelEditor& e) { return e.Move(1, 5, {0, 0}); }},
        {"a section that is not there", [](LevelEditor& e) { return e.Place(4, PieceKind::Wall, {0, 0}) >= 0; }},
        {"a setting the piece lacks", [](LevelEditor& e) { return e.SetSetting(1, 0, "period", 2); }},
        {"a ring above the corridor", [](LevelEditor& e) { return e.SetRing(1, 2.5f); }},
        {"removing the only section", [](LevelEditor& e) { return e.RemoveSection(1); }},
        {"a world that does not exist", [](LevelEditor& e) { return e.SetWorld(5); }},
        {"a name with a control character", [](LevelEditor& e) { return e.Rename("a\nb"); }},
    };
    for (const Case& c : cases) {
        // A new editor for each case keeps LastRefusal from holding the reason of the case before.
        LevelEditor editor;
        ASSERT_EQ(editor.Place(1, PieceKind::Wall, {8, 0}), 0);
        const MadeLevel before = editor.Level();
        EXPECT_FALSE(c.command(editor)) << c.what;
        EXPECT_EQ(editor.Level(), before) << c.what;
        EXPECT_FALSE(editor.LastRefusal().empty()) << c.what;
    }
}

TEST(LevelEditorTest, SectionsAndPiecesStopAtTheirLimits) {
    LevelEditor editor;
    // A new level already has one section, so counting from 1 adds one fewer than the limit and
    // the next AddSection is one too many.
    for (int i = 1; i < MadeLevel::kMaxSections; ++i) ASSERT_TRUE(editor.AddSection());
    EXPECT_FALSE(editor.AddSection());
    for (int i = 0; i < MadeLevel::kMaxPiecesPerSection; ++i) {
        // All the spikes go to the same spot; pieces may overlap, so the count is what stops the
        // next one.
        ASSERT_GE(editor.Place(1, PieceKind::Spikes, {0, -4.5f}), 0) << i;
    }
    EXPECT_EQ(editor.Place(1, PieceKind::Spikes, {0, -4.5f}), -1);
    EXPECT_EQ(editor.Level().sections[0].pieces.size(), static_cast<size_t>(MadeLevel::kMaxPiecesPerSection));
}

TEST(LevelEditorTest, PathsGainAndLosePointsWithinTheirKindsBounds) {
    LevelEditor editor;
    const int block = editor.Place(1, PieceKind::MovingBlock, {0, -1});
    // A moving block starts with two points, which is also the fewest it may have, so the removal
    // below is refused.
    ASSERT_EQ(editor.Level().sections[0].pieces[0].points.size(), 2u);
    EXPECT_FALSE(editor.RemovePoint(1, block, 0)) << "a moving block needs two points";
    EXPECT_FALSE(editor.Rotate(1, block, 10)) << "a moving block does not turn";
    // With no index given the point goes to the end, as number 2; the RemovePoint further down
    // takes this same one away and leaves two again.
    ASSERT_TRUE(editor.AddPoint(1, block, {2.1f, 0}));
    ASSERT_TRUE(editor.SetPoint(1, block, 1, {0, 2.6f}));
    EXPECT_EQ(editor.Level().sections[0].pieces[0].points[1], ov::Vec2(0, 2.5f));
    ASSERT_TRUE(editor.RemovePoint(1, block, 2));
    EXPECT_FALSE(editor.SetPoint(1, block, 1, {0, 20})) << "a path leaving the section";
    // An offset is a step from the piece: 3 m up is not the ceiling's 3.1 m, which catches places.
    ASSERT_TRUE(editor.SetPoint(1, block, 1, {0, 3.05f}));
    EXPECT_EQ(editor.Level().sections[0].pieces[0].points[1], ov::Vec2(0, 3.0f));
    // A point put between two goes where it is asked, the rest keep their order.
    ASSERT_TRUE(editor.AddPoint(1, block, {0, 1.5f}, 1));
    // The 1 passed to AddPoint is the place the new point takes, so the old point 1, at 3.0, moves
    // on to 2.
    EXPECT_EQ(editor.Level().sections[0].pieces[0].points, (std::vector<ov::Vec2>{{0, 0}, {0, 1.5f}, {0, 3.0f}}));
}

TEST(LevelEditorTest, MoversPathsStayOutOfTheFloorTheCeilingAndTheEndWall) {
    struct Case {
        const char* what;
        PieceKind kind;
        ov::Vec2 at, point;
        bool holds;
    };
    // Each a piece at AT with a last point at POINT (an offset from it).
    const std::vector<Case> cases = {
        {"a block's path up into the ceiling", PieceKind::MovingBlock, {0, 1}, {0, 2.5f}, false},
        {"a block's path up to the ceiling", PieceKind::MovingBlock, {0, 1}, {0, 2.1f}, true},
        {"debris going into the floor", PieceKind::Debris, {0, -3}, {0, -2}, false},
        {"a saw running into the end wall", PieceKind::Saw, {8, 0}, {3.5f, 0}, false},
        {"a saw's path along the corridor", PieceKind::Saw, {-8, 0}, {16, -4}, true},
        {"a rock's outline sunk in the floor", PieceKind::Rock, {0, -4.5f}, {0.5f, -1}, true},
    };
    for (const Case& c : cases) {
        MadeLevel level = MadeLevel::New(1);
        MadePiece piece = MadePiece::Make(c.kind, c.at);
        // A kind that starts without points gets one first, because back() on an empty vector is
        // undefined.
        if (piece.points.empty()) piece.points.push_back({0, 0});
        piece.points.back() = c.point;
        // The wall takes index 0 so that the mover is piece 1; a problem that named the first
        // piece by default would then be noticed.
        level.sections[0].pieces = {MadePiece::Make(PieceKind::Wall, {-6, 0}), piece};
        const std::vector<MadeProblem> problems = level.Problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.what;
        // The rest of the loop is about refusals, so the cases that hold end here.
        if (c.holds) continue;
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_EQ(problems[0].rule, "path-in-wall") << c.what;
        EXPECT_EQ(problems[0].section, 1) << c.what;
        EXPECT_EQ(problems[0].piece, 1) << c.what << ": the problem is on the mover";
        EXPECT_NE(problems[0].message.find("floor, the ceiling"), std::string::npos) << problems[0].message;

        // Through the editor the same point is refused and nothing changes.
        LevelEditor editor;
        const int at = editor.Place(1, c.kind, c.at);
        ASSERT_GE(at, 0) << c.what;
        const MadeLevel before = editor.Level();
        // This is -1 for a kind placed without points. The point is then added instead of set, so
        // both ways of giving a path are held to the same rule.
        const int last = static_cast<int>(editor.Level().sections[0].pieces[0].points.size()) - 1;
        EXPECT_FALSE(last < 0 ? editor.AddPoint(1, at, c.point) : editor.SetPoint(1, at, last, c.point)) << c.what;
        EXPECT_EQ(editor.Level(), before) << c.what;
        EXPECT_NE(editor.LastRefusal().find("floor, the ceiling"), std::string::npos) << editor.LastRefusal();
    }

    // Placed near the ceiling or the end wall, a mover's first path turns away from it; put in
    // the ceiling, it is refused for where it stands, not for its path.
    LevelEditor editor;
    EXPECT_EQ(editor.Place(1, PieceKind::MovingBlock, {0, 4}), -1);
    EXPECT_EQ(editor.LastRefusal(), "MovingBlock: it stands outside the section");
    // The refused Place above left nothing behind, so this block is piece 0.
    ASSERT_EQ(editor.Place(1, PieceKind::MovingBlock, {0, 2}), 0);
    // Three metres up from 2 would end at 5, past the ceiling at 3.1, so the path goes down to -1
    // instead.
    EXPECT_EQ(editor.Level().sections[0].pieces[0].points.back(), ov::Vec2(0, -3));
    ASSERT_EQ(editor.Place(1, PieceKind::Debris, {10, -1}), 1);
    // From x = 10 the path runs back to 7, away from the end wall.
    EXPECT_EQ(editor.Level().sections[0].pieces[1].points.back(), ov::Vec2(-3, 0));
    ASSERT_EQ(editor.Place(1, PieceKind::MovingBlock, {0, -2}), 2);
    // From -2 the path ends at 1, well below the ceiling, so the offset of 3 upwards is kept.
    EXPECT_EQ(editor.Level().sections[0].pieces[2].points.back(), ov::Vec2(0, 3)) << "room above: as it was";
}

}  // namespace
