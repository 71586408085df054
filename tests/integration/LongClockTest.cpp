// A game left running for days (a phone on the home screen for a week) flies a level exactly as a
// fresh start does: the recorded trace, replayed after the clock has passed more than a week of
// frames, reaches the door with the same time and the player in the same state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunGame.h"
#include "TempDir.h"
#include "data/JsonDocument.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

// Eight days of 1/120 s frames: a whole number of the 12-frame cycle in which frames and steps
// meet, so the level starts in the phase it was recorded in.
constexpr long long kEightDaysOfFrames = 8LL * 86400 * 120;

struct Flight {
    int exitStatus = -1;
    std::string clock;  // the answer of the clock command, when there was one
    long long record = 0;
    std::string state;  // the player's body and speed at the end
};

/// Replays level LEVEL's trace in a fresh data folder, with CLOCK inserted after the first
/// launch (when not empty).
Flight Fly(int level, const std::string& clock) {
    std::ifstream in(fs::path(ORVANTIS_TEST_DIR) / "traces" / ("level" + std::to_string(level) + ".drive"));
    std::stringstream script;
    for (std::string line; std::getline(in, line);) {
        if (line == "quit") continue;
        script << line << "\n";
        if (line == "# first launch: end" && !clock.empty()) script << clock << "\n";
    }
    script << "get Player Rigidbody2D bodyType\nget Player PlayerController curSpeedV\nprefs\nquit\n";
    TempDir dir;
    std::ofstream(dir.path() / "run.drive") << script.str();
    const RunResult r = RunCommand("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '" + std::string(ORVANTIS_BINARY) +
                                   "' --headless --data-dir '" + (dir.path() / "data").string() + "' --script '" +
                                   (dir.path() / "run.drive").string() + "' 2>/dev/null");
    Flight f;
    f.exitStatus = r.exitStatus;
    for (const std::string& line : r.lines) {
        const JsonDocument doc = JsonDocument::Parse(line);
        if (!doc.IsValid()) continue;
        if (doc.Root().Get("value").IsValid()) f.state += line + "\n";
        if (const JsonView prefs = doc.Root().Get("prefs"); prefs.IsObject())
            f.record = prefs.Get(("ORVANTIS" + std::to_string(level)).c_str()).AsInteger();
        if (!clock.empty() && f.clock.empty() && doc.Root().Get("frame").AsInteger() >= kEightDaysOfFrames)
            f.clock = line;
    }
    return f;
}

class LongClockTest : public ::testing::TestWithParam<int> {};

TEST_P(LongClockTest, ATraceFlownAfterMoreThanAWeekOfGameTimeFliesAsFromAFreshStart) {
    const int level = GetParam();
    const Flight fresh = Fly(level, "");
    const Flight late = Fly(level, "clock " + std::to_string(kEightDaysOfFrames));
    ASSERT_EQ(fresh.exitStatus, 0);
    ASSERT_GT(fresh.record, 0) << "the trace of level " << level << " does not reach its door from a fresh start";
    EXPECT_EQ(late.exitStatus, 0);
    ASSERT_FALSE(late.clock.empty()) << "the clock did not pass eight days of frames";
    EXPECT_GT(JsonDocument::Parse(late.clock).Root().Get("time").AsNumber(), 8 * 86400 - 1) << late.clock;
    EXPECT_EQ(late.record, fresh.record) << "after eight days the same flight takes another time, or misses the door";
    EXPECT_EQ(late.state, fresh.state);
}

// The levels whose traces missed their doors after 14 hours, and the first and last of the others.
INSTANTIATE_TEST_SUITE_P(Levels, LongClockTest, ::testing::Values(1, 30, 2, 50),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace ov::test
