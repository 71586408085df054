// The solver measures a sample of the recorded levels again and the figures hold the bounds a
// player's hand needs: every input of the first chapter can come 5 frames (about 40 ms) late or
// early in all, every input of the game 3, and the trace keeps clear of every obstacle. The
// figures must also be the ones written in the trace's header (docs/levels.md is made from them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../integration/RunGame.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

const fs::path kTraces = fs::path(ORVANTIS_TEST_DIR) / "traces";

struct Figures {
    int sections = 0;
    double seconds = 0;
    double clearance = 0;
    int window = 0;
};

bool ParseFigures(const std::string& text, Figures& f) {
    static const std::regex line(
        "Figures: ([0-9]+) sections, ([0-9.]+) s, clearance (-?[0-9.]+) m, tightest window ([0-9]+) frames");
    std::smatch m;
    if (!std::regex_search(text, m, line)) return false;
    f = {std::stoi(m[1]), std::stod(m[2]), std::stod(m[3]), std::stoi(m[4])};
    return true;
}

struct Sample {
    int level;
    int minWindow;  // frames
};

class LevelFiguresTest : public ::testing::TestWithParam<Sample> {};

TEST_P(LevelFiguresTest, MeasuredAgainTheTraceHoldsItsBoundsAndItsHeader) {
    const Sample sample = GetParam();
    const fs::path trace = kTraces / ("level" + std::to_string(sample.level) + ".drive");
    ASSERT_TRUE(fs::exists(trace)) << trace;
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Figures header;
    ASSERT_TRUE(ParseFigures(text, header)) << trace << " carries no figures";

    const RunResult run = RunCommand("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '" +
                                     std::string(ORVANTIS_LEVEL_SOLVER) + "' --jobs 4 --measure '" + trace.string() +
                                     "' 2>/dev/null");
    ASSERT_EQ(run.exitStatus, 0) << "the trace does not reach the door";
    ASSERT_FALSE(run.lines.empty());
    Figures measured;
    ASSERT_TRUE(ParseFigures(run.lines.back(), measured)) << run.lines.back();

    EXPECT_GE(measured.window, sample.minWindow) << run.lines.back();
    EXPECT_GT(measured.clearance, 0.0) << run.lines.back();
    EXPECT_GE(measured.sections, 3);
    EXPECT_EQ(measured.sections, header.sections);
    EXPECT_NEAR(measured.seconds, header.seconds, 0.005);
    EXPECT_NEAR(measured.clearance, header.clearance, 0.005);
    EXPECT_EQ(measured.window, header.window);
}

// The first and the last level of the first chapter, and the last level of the game that has a
// trace (the hardest); under the sanitizers, whose forks are slow, the first level only.
std::vector<Sample> Samples() {
    std::vector<Sample> samples{{1, 5}};
#if !defined(__SANITIZE_ADDRESS__)
    samples.push_back({10, 5});
    for (int level = 50; level > 10; --level) {
        if (fs::exists(kTraces / ("level" + std::to_string(level) + ".drive"))) {
            samples.push_back({level, 3});
            break;
        }
    }
#endif
    return samples;
}

INSTANTIATE_TEST_SUITE_P(Sample, LevelFiguresTest, ::testing::ValuesIn(Samples()),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace ov::test
