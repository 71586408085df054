// The fairness rules of a made level: a fair level passes, and a level that breaks one rule is
// refused with that rule and the piece that breaks it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/LevelEditor.h"
#include "editor/MadeLevelCheck.h"

namespace {

/// Two sections a player can fly: spikes and a pillar in the first, a laser gate in the second.
LevelEditor Fair() {
    LevelEditor e(MadeLevel::New(1));
    e.Place(1, PieceKind::Spikes, {0, -4.7f});
    e.Place(1, PieceKind::Wall, {4, 1.6f});  // a block hanging from the ceiling, 3 m tall
    e.AddSection();
    e.Place(2, PieceKind::LaserGate, {2, -0.8f});
    e.SetRing(1, 0);
    e.SetRing(2, -1);
    return e;
}

std::string Rules(const std::vector<MadeProblem>& problems) {
    std::string s;
    for (const MadeProblem& p : problems)
        s += p.rule + "@" + std::to_string(p.section) + ":" + std::to_string(p.piece) + " ";
    return s;
}

TEST(MadeLevelCheckTest, AFairLevelKeepsEveryRule) {
    const LevelEditor e = Fair();
    ASSERT_EQ(e.Level().sections[0].pieces.size(), 2u);
    EXPECT_EQ(Rules(MadeLevelCheck::Problems(e.Level())), "");
}

TEST(MadeLevelCheckTest, EachBrokenRuleIsNamedWithItsPiece) {
    struct Case {
        const char* rule;
        int section;
        int piece;
        std::function<void(LevelEditor&)> plant;
    };
    const std::vector<Case> cases = {
        {"reading-time", 2, 1,
         [](LevelEditor& e) {
             e.Place(2, PieceKind::Saw, {-7, 0});
         }},
        {"reading-time", 1, 2,
         [](LevelEditor& e) {
             e.Place(1, PieceKind::RotatingBar, {-4, -1});
         }},
        {"ring-clear", 1, 2,
         [](LevelEditor& e) {
             e.Place(1, PieceKind::Saw, {10, 0.5f});
         }},
        {"door-clear", 2, 1,
         [](LevelEditor& e) {
             e.Place(2, PieceKind::Spikes, {9, -1.5f});
         }},
        {"laser-off-time", 2, 0, [](LevelEditor& e) { e.SetSetting(2, 0, "on", 1.9f); }},
        // A wall from floor to ceiling; and a gap of 2 m between two pillars.
        {"way-through", 1, 2,
         [](LevelEditor& e) {
             e.Place(1, PieceKind::Wall, {7, -0.8f});
             e.SetSetting(1, 2, "height", 7.8f);
         }},
        {"way-through", 2, 1,
         [](LevelEditor& e) {
             e.Place(2, PieceKind::Wall, {6, -3.2f});  // up to -1.7
             e.Place(2, PieceKind::Wall, {6, 1.8f});   // down from 0.3
         }},
    };
    for (const Case& c : cases) {
        LevelEditor e = Fair();
        c.plant(e);
        const std::vector<MadeProblem> problems = MadeLevelCheck::Problems(e.Level());
        bool found = false;
        for (const MadeProblem& p : problems) {
            if (p.rule == c.rule) {
                found = true;
                EXPECT_EQ(p.section, c.section) << c.rule;
                EXPECT_EQ(p.piece, c.piece) << c.rule;
                EXPECT_FALSE(p.message.empty());
            }
        }
        EXPECT_TRUE(found) << c.rule << " not found in: " << Rules(problems);
    }
}

}  // namespace
