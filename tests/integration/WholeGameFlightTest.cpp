// The whole game flown in one process, as one player would: level 1 from the driver, then every
// level by the Next button of the level complete screen, each flown by its recorded trace, up to
// the end of level 50, where the game has opened "level 51" and offers no Next button, and home,
// with every record kept.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/GameDefine.h"
#include "core/Gamemanager.h"

namespace ov::test {
namespace {

/// A trace's lines from the solver's tap to start on, and how many frames the recording had run
/// before that tap (the fixed-step phase to meet again).
struct FromTap {
    std::vector<std::string> lines;
    int framesBefore = 0;
};

FromTap ReadFromTap(int level) {
    std::ifstream in(std::string(ORVANTIS_TEST_DIR) + "/traces/level" + std::to_string(level) + ".drive");
    FromTap t;
    bool loaded = false, tapped = false;
    for (std::string line; std::getline(in, line);) {
        // The first-launch block may tap and click too; the level's own tap follows its load.
        loaded = loaded || line.rfind("load ", 0) == 0;
        if (!tapped && loaded && line.rfind("tap ", 0) == 0) tapped = true;
        if (tapped) {
            t.lines.push_back(line);
        } else if (line.rfind("frames ", 0) == 0) {
            t.framesBefore += std::stoi(line.substr(7));
        } else if (line.rfind("tap ", 0) == 0 || line.rfind("click ", 0) == 0) {
            t.framesBefore += 2;
        }
    }
    return t;
}

class WholeGameFlightTest : public GameFixture {};

bool HasTrace(int level) {
    return std::ifstream(std::string(ORVANTIS_TEST_DIR) + "/traces/level" + std::to_string(level) + ".drive").good();
}

TEST_F(WholeGameFlightTest, FliesLevelOneToFiftyByTheNextButtonAndEndsWithLevelFiftyOneOpen) {
    // Every level that has a trace is flown, in order, in this one game.
    int last = 0;
    while (last < GameDefine::MaxLevel && HasTrace(last + 1)) ++last;
    ASSERT_GE(last, 1);
    Run("load 1");
    std::vector<int> records(last + 1, 0);
    for (int level = 1; level <= last; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const FromTap trace = ReadFromTap(level);
        ASSERT_FALSE(trace.lines.empty()) << "no trace for level " << level;
        ASSERT_EQ(Gamemanager::Instance()->currentLevel, level);
        AlignWithTrace(trace.framesBefore);
        for (const std::string& line : trace.lines) Run(line);
        ASSERT_TRUE(Exists("UICanvas/UILevelFinish")) << "level " << level << " was not finished";
        records[level] = prefs().GetInt("ORVANTIS" + std::to_string(level), 0);
        EXPECT_GT(records[level], 0) << "no record for level " << level;
        ASSERT_EQ(prefs().GetInt("ORVANTIS_OPEN_LEVEL", 0), level + 1);
        if (level < last) {
            Click("UICanvas/UILevelFinish/Panel/NextBtn");
            Frames(2);
        }
    }
    EXPECT_TRUE(Exists("UICanvas/UILevelFinish/Panel/HomeBtn"));
    if (last == GameDefine::MaxLevel) {
        EXPECT_EQ(prefs().GetInt("ORVANTIS_OPEN_LEVEL", 0), GameDefine::MaxLevel + 1);
        EXPECT_FALSE(Exists("UICanvas/UILevelFinish/Panel/NextBtn")) << "the last level offers a next one";
    } else {
        EXPECT_TRUE(Exists("UICanvas/UILevelFinish/Panel/NextBtn"));
    }
    // The finished game goes home with every record it earned on the way.
    for (int level = 1; level <= last; ++level)
        EXPECT_EQ(prefs().GetInt("ORVANTIS" + std::to_string(level), 0), records[level]) << "level " << level;
    Click("UICanvas/UILevelFinish/Panel/HomeBtn");
    Frames(2);
    EXPECT_TRUE(Exists("UICanvas/UIMain"));
    EXPECT_FALSE(Exists("UICanvas/UILevelFinish"));
    EXPECT_FALSE(Gamemanager::Instance()->levelGo) << "no level is left loaded";
    EXPECT_EQ(prefs().GetInt("ORVANTIS_OPEN_LEVEL", 0), last + 1);
}

}  // namespace
}  // namespace ov::test
