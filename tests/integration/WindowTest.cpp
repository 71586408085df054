// The game in a real window (under a virtual X server) answers the driver like the headless one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"
#include "data/JsonDocument.h"

namespace {

using ov::test::RunCommand;
using ov::test::RunResult;

namespace fs = std::filesystem;

TEST(WindowTest, TheGameRunsInAWindowUnderXvfbAndAnswersTheDriver) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    ov::test::TempDir dir;
    const fs::path script = dir.path() / "window.drive";
    const fs::path shot = dir.path() / "window.png";
    std::ofstream(script) << "frames 30\nfind UICanvas\nscreenshot " << shot.string() << "\nquit\n";
    // The test runner's own SDL_VIDEODRIVER (offscreen) must not reach the windowed game. Under
    // the sanitizers, the leak check is off for this one run: the display stack (D-Bus, the GL
    // drivers SDL loads and unloads) keeps allocations of its own to the end; headless runs are
    // still checked.
    const std::string command =
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" "
        "xvfb-run -a -s '-screen 0 1280x720x24' '" +
                                std::string(ORVANTIS_BINARY) + "' --data-dir '" + (dir.path() / "data").string() +
                                "' --script '" + script.string() + "' 2>'" + (dir.path() / "err.txt").string() + "'";
    const RunResult run = RunCommand(command);
    const std::vector<std::string>& lines = run.lines;
    ASSERT_EQ(lines.size(), 4u) << "stderr in " << (dir.path() / "err.txt");
    for (const auto& l : lines) {
        auto doc = ov::JsonDocument::Parse(l);
        ASSERT_TRUE(doc.IsValid()) << l;
        EXPECT_TRUE(doc.Root().Get("ok").AsBool()) << l;
    }
    EXPECT_EQ(ov::JsonDocument::Parse(lines[0]).Root().Get("frame").AsInteger(), 30);
    EXPECT_TRUE(ov::JsonDocument::Parse(lines[1]).Root().Get("exists").AsBool());
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 1000u);
    EXPECT_EQ(run.exitStatus, 0);
    std::ifstream err(dir.path() / "err.txt");
    const std::string log((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(log.find("offscreen instead"), std::string::npos) << "no window was opened:\n" << log;
}

}  // namespace
