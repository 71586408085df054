// Making a level's pictures ahead in the menus changes nothing in the game: a recorded trace
// replayed with it switched on (ORVANTIS_PREPARE_AHEAD=on, so the headless run plans the level
// at the home screen and again when it comes home) answers every command as it does without,
// byte for byte, dumps and the stored record included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunGame.h"
#include "TempDir.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

RunResult Replay(int level, const char* ahead, const fs::path& dir) {
    std::ifstream in(fs::path(ORVANTIS_TEST_DIR) / "traces" / ("level" + std::to_string(level) + ".drive"));
    std::stringstream text;
    text << in.rdbuf();
    const fs::path script = dir / "replay.drive";
    // Home again after the door (the pictures of the next level are planned there), then the
    // stored state.
    std::ofstream(script) << text.str() << "\nclick UICanvas/UILevelFinish/Panel/HomeBtn\nframes 10\nprefs\n";
    const std::string command =
        "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ORVANTIS_PREPARE_AHEAD=" + std::string(ahead) + " '" +
        std::string(ORVANTIS_BINARY) + "' --headless --data-dir '" + (dir / "data").string() + "' --script '" +
        script.string() + "' 2>/dev/null";
    return RunCommand(command);
}

class PicturesAheadTraceTest : public ::testing::TestWithParam<int> {};

TEST_P(PicturesAheadTraceTest, ATraceReplaysTheSameWithPicturesMadeAhead) {
    TempDir without, with;
    const RunResult plain = Replay(GetParam(), "off", without.path());
    const RunResult ahead = Replay(GetParam(), "on", with.path());
    ASSERT_EQ(plain.exitStatus, 0);
    ASSERT_EQ(ahead.exitStatus, 0);
    ASSERT_GT(plain.lines.size(), 10u);
    EXPECT_NE(plain.lines.back().find("\"ORVANTIS" + std::to_string(GetParam()) + "\""), std::string::npos)
        << "the run reached the door and stored its record: " << plain.lines.back().substr(0, 300);
    ASSERT_EQ(ahead.lines.size(), plain.lines.size());
    for (size_t i = 0; i < plain.lines.size(); ++i) EXPECT_EQ(ahead.lines[i], plain.lines[i]) << "answer " << i;
}

// The first level, and a later world's level whose pieces differ.
INSTANTIATE_TEST_SUITE_P(Levels, PicturesAheadTraceTest, ::testing::Values(1, 36));

}  // namespace
}  // namespace ov::test
