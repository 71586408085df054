// A level made through the editor's own commands: built piece by piece, shared as a code and read
// back, stored, and flown to its door, where its record is kept under its own key and nothing of
// the chapters opens.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"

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

}  // namespace
}  // namespace ov::test
