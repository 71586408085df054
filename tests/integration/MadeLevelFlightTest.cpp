// A level made through the editor's own commands: built piece by piece, shared as a code and read
// back, stored, and flown to its door, where its record is kept under its own key and nothing of
// the chapters opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "core/GhostManager.h"
#include "core/Gamemanager.h"
#include "core/OVUtility.h"

namespace ov::test {
namespace {

class MadeLevelFlightTest : public GameFixture {};

TEST_F(MadeLevelFlightTest, ALevelBuiltByCommandsIsSharedStoredAndFlownToItsDoor) {
    Run("editor new 2");
    Run("editor name First flight");
    JsonDocument placed = Run("editor place 1 Spikes 0 -4.7");
    EXPECT_EQ(placed.Root().Get("piece").AsInteger(), 0);
    Run("editor place 1 Saw 3 2");
    EXPECT_FALSE(Try("editor move 1 1 3 9").Root().Get("ok").AsBool()) << "a saw above the ceiling";
    EXPECT_FALSE(Try("editor place 1 Tree 0 0").Root().Get("ok").AsBool());
    EXPECT_FALSE(Try("editor place 1 Saw 0x10 0").Root().Get("ok").AsBool()) << "numbers are plain decimal";
    Run("editor delete 1 1");
    JsonDocument ring = Run("editor ring 1 0");
    EXPECT_EQ(ring.Root().Get("pieces").Dump(), "[1]");

    // The code reads back into the same level, on a table that held another.
    const std::string code = Run("editor code").Root().Get("code").AsString();
    Run("editor new 4");
    JsonDocument imported = Run("editor import " + code);
    EXPECT_EQ(imported.Root().Get("world").AsInteger(), 2);
    EXPECT_EQ(Run("editor code").Root().Get("code").AsString(), code);
    // And so does its file, kept in the data folder and nowhere else.
    Run("editor export First flight");
    EXPECT_FALSE(Try("editor export ../First flight").Root().Get("ok").AsBool());
    Run("editor new 4");
    Run("editor importfile First flight.orv");
    EXPECT_EQ(Run("editor code").Root().Get("code").AsString(), code);

    EXPECT_EQ(Run("editor check").Root().Get("problems").Dump(), "[]");
    JsonDocument flown = Run("editor fly");
    const int id = static_cast<int>(flown.Root().Get("id").AsInteger());
    ASSERT_GT(id, 0);
    EXPECT_EQ(Run("editor list").Root().Get("ids").Dump(), "[" + std::to_string(id) + "]");

    FlySteadyBurstsToTheDoor();
    const int number = 1000 + id;
    EXPECT_GT(prefs().GetInt("ORVANTIS" + std::to_string(number)), 0) << "the made level's record";
    EXPECT_EQ(prefs().GetInt("ORVANTIS_OPEN_LEVEL", 1), 1) << "a made level opens nothing of the chapters";
    EXPECT_EQ(prefs().GetInt("ORVANTIS_ATTEMPTS" + std::to_string(number)), 1);
}

TEST_F(MadeLevelFlightTest, FlownTwiceTheSecondFlightHasTheFirstAsItsGhostAndItsRecord) {
    Run("editor new 3");
    Run("editor name Twice");
    Run("editor place 1 Spikes 2 -4.7");
    const int id = static_cast<int>(Run("editor fly").Root().Get("id").AsInteger());
    const std::string number = std::to_string(1000 + id);
    Run("frames 2");
    EXPECT_EQ(Run("get UICanvas/UILevelMain/LevelChip/Level Text text").Root().Get("value").AsString(), "Twice");
    FlySteadyBurstsToTheDoor();
    const int first = prefs().GetInt("ORVANTIS" + number);
    ASSERT_GT(first, 0);
    EXPECT_FALSE(prefs().GetString("ORVANTIS_GHOST" + number, "").empty()) << "the first finish is the ghost";
    Run("click UICanvas/UILevelFinish/Panel/HomeBtn");
    Run("frames 5");

    Run("editor fly");
    Run("frames 30");
    Run("tap 640 360");
    Run("frames 10");
    EXPECT_NE(Gamemanager::Instance()->GhostManagerComp->GhostObject(), nullptr) << "the second flight races the first";
    Run("release");
    for (int i = 0; i < 14; ++i) {
        Run("frames 20");
        Run("hold");
        Run("frames 20");
        Run("release");
    }
    Run("frames 200");
    ASSERT_TRUE(Run("find UICanvas/UILevelFinish").Root().Get("active").AsBool());
    // Beside the run, the record it was flown against (the beaten one, when it was beaten).
    EXPECT_EQ(Run("get UICanvas/UILevelFinish/Panel/BestRow/Value Text text").Root().Get("value").AsString(),
              OVUtility::FormatTime(first));
    const int second = prefs().GetInt("ORVANTIS" + number);
    EXPECT_EQ(second, std::min(first, second));
    EXPECT_EQ(Run("find UICanvas/UILevelFinish/Panel/Badge").Root().Get("active").AsBool(), second < first);
    EXPECT_EQ(prefs().GetInt("ORVANTIS_ATTEMPTS" + number), 2);
    EXPECT_EQ(prefs().GetInt("ORVANTIS_FURTHEST" + number), 100);
    // "My levels" shows the record beside the level, as the level screen does for the fifty.
    Run("click UICanvas/UILevelFinish/Panel/HomeBtn");
    Run("frames 5");
    Run("click UICanvas/UIMain/CreateBtn");
    Run("frames 2");
    EXPECT_EQ(Run("get UICanvas/UIMadeLevels/Row0/Label Text text").Root().Get("value").AsString(),
              "Twice   World 3   Sections 1   Best " + OVUtility::FormatTime(second));
}

}  // namespace
}  // namespace ov::test
