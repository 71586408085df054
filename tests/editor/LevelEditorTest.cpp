// The editing commands: each change lands snapped on the grid, can be undone and redone, and a
// command that would put something where the level could not be built changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/LevelEditor.h"

namespace {

TEST(LevelEditorTest, PlacesMovesTurnsResizesAndDeletesOnTheGrid) {
    LevelEditor editor;
    const int wall = editor.Place(1, PieceKind::Wall, {-3.1f, -1.62f});
    ASSERT_EQ(wall, 0) << editor.LastRefusal();
    EXPECT_EQ(editor.Level().sections[0].pieces[0].position, ov::Vec2(-3.0f, -1.5f));

    ASSERT_TRUE(editor.Move(1, wall, {2.37f, 0.4f}));
    EXPECT_EQ(editor.Level().sections[0].pieces[0].position, ov::Vec2(2.25f, 0.5f));
    ASSERT_TRUE(editor.Rotate(1, wall, 405.04f));
    EXPECT_FLOAT_EQ(editor.Level().sections[0].pieces[0].rotation, 45.0f);
    ASSERT_TRUE(editor.SetSetting(1, wall, "height", 2.04f));
    EXPECT_FLOAT_EQ(editor.Level().sections[0].pieces[0].Setting("height"), 2.0f);

    editor.snapping = false;
    ASSERT_TRUE(editor.Move(1, wall, {2.373f, 0.418f}));
    EXPECT_EQ(editor.Level().sections[0].pieces[0].position, ov::Vec2(2.37f, 0.42f));

    ASSERT_TRUE(editor.Delete(1, wall));
    EXPECT_TRUE(editor.Level().sections[0].pieces.empty());
}

TEST(LevelEditorTest, UndoAndRedoWalkEveryChangeBothWays) {
    LevelEditor editor;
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
    for (int i = 1; i < MadeLevel::kMaxSections; ++i) ASSERT_TRUE(editor.AddSection());
    EXPECT_FALSE(editor.AddSection());
    for (int i = 0; i < MadeLevel::kMaxPiecesPerSection; ++i) {
        ASSERT_GE(editor.Place(1, PieceKind::Spikes, {0, -4.5f}), 0) << i;
    }
    EXPECT_EQ(editor.Place(1, PieceKind::Spikes, {0, -4.5f}), -1);
    EXPECT_EQ(editor.Level().sections[0].pieces.size(), static_cast<size_t>(MadeLevel::kMaxPiecesPerSection));
}

TEST(LevelEditorTest, PathsGainAndLosePointsWithinTheirKindsBounds) {
    LevelEditor editor;
    const int block = editor.Place(1, PieceKind::MovingBlock, {0, -1});
    ASSERT_EQ(editor.Level().sections[0].pieces[0].points.size(), 2u);
    EXPECT_FALSE(editor.RemovePoint(1, block, 0)) << "a moving block needs two points";
    EXPECT_FALSE(editor.Rotate(1, block, 10)) << "a moving block does not turn";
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
    EXPECT_EQ(editor.Level().sections[0].pieces[0].points, (std::vector<ov::Vec2>{{0, 0}, {0, 1.5f}, {0, 3.0f}}));
}

}  // namespace
