// The identity and anti-addiction settings reach the game from the --config file: a short guest
// trial and a clock started at a chosen moment, played through the built program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "RunGame.h"
#include "TempDir.h"

namespace ov::test {
namespace {

TEST(IdentityConfig, TheTrialAndTheClockComeFromTheConfigurationFile) {
    TempDir dir;
    std::ofstream(dir.path() / "services.json")
        << R"({"identity": {"guestTrialMinutes": 2},
               "antiaddiction": {"clock": "2026-12-24T20:30:00+08:00", "noticeMinutes": 1}})";
    std::ifstream block(std::string(ORVANTIS_TEST_DIR) + "/traces/first_launch.drive");
    std::stringstream script;
    // The first launch ends logged in as a guest; the trial's minute-before notice, then its end.
    script << block.rdbuf() << "service state\nseconds 62\n"
           << "get UICanvas/UIAntiAddictionTips UIAntiAddictionTips curType\n"
           << "click UICanvas/UIAntiAddictionTips/Panel/Button\nseconds 60\n"
           << "get UICanvas/UIAntiAddictionTips UIAntiAddictionTips curType\n"
           << "click UICanvas/UIAntiAddictionTips/Panel/Button\nframes 5\n";
    std::ofstream(dir.path() / "run.drive") << script.str();
    const RunResult run = RunCommand("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '" + std::string(ORVANTIS_BINARY) +
                                     "' --headless --config '" + (dir.path() / "services.json").string() +
                                     "' --data-dir '" + (dir.path() / "data").string() + "' --script '" +
                                     (dir.path() / "run.drive").string() + "' 2>/dev/null");
    std::string state, types;
    for (const std::string& line : run.lines) {
        if (line.find("\"state\"") != std::string::npos) state = line;
        if (line.find("\"value\"") != std::string::npos) types += line + "\n";
    }
    EXPECT_NE(state.find("\"account\":\"guest\""), std::string::npos) << state;
    EXPECT_NE(state.find("\"clock\":\"2026-12-24T20:30:"), std::string::npos) << state;
    // Two minutes of trial, of which the login's last frames have used less than one second.
    EXPECT_TRUE(state.find("\"trialSecondsLeft\":120") != std::string::npos ||
                state.find("\"trialSecondsLeft\":119") != std::string::npos)
        << state;
    EXPECT_EQ(types, "{\"ok\":true,\"value\":1}\n{\"ok\":true,\"value\":3}\n");
    // The real-name notice's button quits: the script ends there, with no command failed.
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.lines.back().find("\"hit\""), std::string::npos) << run.lines.back();
}

}  // namespace
}  // namespace ov::test
