// The game in a real window (under a virtual X server) answers the driver like the headless one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"
#include "data/JsonDocument.h"
#include "render/RendererChoice.h"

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

/// The answers of the game run in a window under Xvfb with the driver script SCRIPT while, once
/// the second answer is out, xdotool clicks the screen at X Y half a second later.
std::vector<std::string> RunWindowWithClick(const fs::path& dir, const std::string& script, int x, int y) {
    const fs::path drive = dir / "window.drive", out = dir / "out.txt", shell = dir / "click.sh";
    std::ofstream(drive) << script;
    std::ofstream(out).flush();  // there before the watcher below reads it
    std::ofstream(shell) << "'" << ORVANTIS_BINARY << "' --region USA --data-dir '" << (dir / "data").string()
                         << "' --script '" << drive.string() << "' >'" << out.string() << "' 2>'"
                         << (dir / "err.txt").string() << "' &\n"
                         << "pid=$!\ni=0\n"
                         << "while [ \"$(wc -l <'" << out.string() << "')\" -lt 2 ] && [ $i -lt 1200 ]; do\n"
                         << "  sleep 0.05; i=$((i+1))\ndone\n"
                         << "sleep 0.5\nxdotool mousemove " << x << " " << y << " click 1\nwait $pid\n";
    const std::string command =
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" "
        "xvfb-run -a -s '-screen 0 1280x720x24' sh '" + shell.string() + "' >/dev/null";
    RunCommand(command);
    std::vector<std::string> lines;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(WindowTest, AMenuLeftAloneDrawsNothingAndAClickStillAnswersAtOnce) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    ov::test::TempDir dir;
    // The first launch's consent dialog over the home screen: its hints breathe for a few
    // seconds, then nothing moves. The click lands on Accept during the third run.
    const std::vector<std::string> lines = RunWindowWithClick(
        dir.path(), "run 12\nrun 1\nrun 3\nfind ConsentDialog/Panel\nrun 12\nrun 1\nquit\n", 640, 622);
    ASSERT_EQ(lines.size(), 7u) << "stderr in " << (dir.path() / "err.txt");
    std::vector<ov::JsonDocument> answers;
    for (const auto& l : lines) {
        answers.push_back(ov::JsonDocument::Parse(l));
        ASSERT_TRUE(answers.back().IsValid()) << l;
        EXPECT_TRUE(answers.back().Root().Get("ok").AsBool()) << l;
    }
    EXPECT_GT(answers[0].Root().Get("drawn").AsInteger(), 0) << lines[0];
    EXPECT_EQ(answers[1].Root().Get("drawn").AsInteger(), 0) << "a second of a dialog left alone: " << lines[1];
    EXPECT_EQ(answers[1].Root().Get("frames").AsInteger(), 0) << lines[1];
    EXPECT_GT(answers[2].Root().Get("drawn").AsInteger(), 0) << "the click is answered with frames: " << lines[2];
    // Not a speed target: the click lands half a second into a three-second wait, so a loop that
    // slept through it would answer 2.5 s late; the bound leaves a loaded machine room to schedule.
    EXPECT_LE(answers[2].Root().Get("pressDelayMs").AsInteger(), 1000) << lines[2];
    EXPECT_FALSE(answers[3].Root().Get("active").AsBool()) << "Accept closed the dialog: " << lines[3];
    EXPECT_EQ(answers[5].Root().Get("drawn").AsInteger(), 0) << "the home screen left alone: " << lines[5];
}

/// The answers of the game run in a window under Xvfb with the driver script SCRIPT (a first
/// launch's start-up block goes first), or empty when no display could be made. The frames the
/// script asks for last the fixed frame time (`step fixed`, the first answer), so they reach the
/// state a headless run reaches whatever the machine's load; `run` keeps to the wall clock.
std::vector<ov::JsonDocument> RunWindowScript(const fs::path& dir, const std::string& script) {
    std::ifstream in(std::string(ORVANTIS_TEST_DIR) + "/traces/first_launch.drive");
    std::string startup;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        inside = inside || line == "# first launch: begin";
        if (inside) startup += line + "\n";
        if (line == "# first launch: end") break;
    }
    const fs::path drive = dir / "window.drive";
    std::ofstream(drive) << "step fixed\n" << startup << script;
    const RunResult run = RunCommand(
        "env -u SDL_VIDEODRIVER -u ORVANTIS_RENDERER SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" "
        "xvfb-run -a -s '-screen 0 1280x720x24' '" +
        std::string(ORVANTIS_BINARY) + "' --region USA --data-dir '" + (dir / "data").string() + "' --script '" +
        drive.string() + "' 2>'" + (dir / "err.txt").string() + "'");
    std::vector<ov::JsonDocument> answers;
    for (const auto& l : run.lines) answers.push_back(ov::JsonDocument::Parse(l));
    return answers;
}

// Every screen a player may leave alone comes to rest after its beat: the home screen once its
// hints stop breathing, the pause, game over and level complete screens (a made level's too) with
// the level held still behind them and the confetti fallen. Resting means no frame is shown at
// all, not the same frame shown again. The driver's frames are of the fixed frame time, so a
// recorded trace flies to the door as it does headless whatever the machine's load; only the
// glance at the beat under way and the two seconds alone run on the wall clock.
TEST(WindowTest, EveryScreenLeftAloneAfterItsBeatShowsNoFrame) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (ov::RendererChoice::ProbeGpuDevice() != false) GTEST_SKIP() << "a GPU draws this machine's windows";
    std::string levelOne;
    {
        std::ifstream in(std::string(ORVANTIS_TEST_DIR) + "/traces/level1.drive");
        bool started = false;
        for (std::string line; std::getline(in, line);) {
            started = started || line.rfind("load ", 0) == 0;
            if (started && line != "quit") levelOne += line + "\n";
        }
    }
    // A level of one section made by the editor's commands, with a piece of every kind that
    // moves on its own, flown by steady bursts to its door.
    std::string madeLevel = "editor new 2\n";
    for (const char* piece : {"MovingBlock -2 -4", "RotatingBar 8 -4", "Pendulum 10 3", "Crusher -10 3",
                              "SweepLaser -4 3", "LaserGate 10 -3", "Debris 6 -4", "Saw -6 2.8"})
        madeLevel += std::string("editor place 1 ") + piece + "\n";
    madeLevel += "editor fly\nframes 30\ntap 640 360\nrelease\n";
    for (int i = 0; i < 14; ++i) madeLevel += "frames 20\nhold\nframes 20\nrelease\n";
    madeLevel += "frames 200\n";
    struct Case {
        const char* what;
        std::string script;  // brings the screen up; its beat is then under way
        double beat;         // seconds of game time the rest of its beat takes at most
        const char* screen;  // the screen that must be up after its beat
    };
    const Case cases[] = {
        // Eight seconds after the last input (the consent's Accept), then the end of a breath.
        {"home", "", 9.5, "UICanvas/UIMain"},
        {"pause", "load 1\nframes 30\ntap 640 360\nrelease\nframes 20\nclick UICanvas/UILevelMain/PauseBtn\n", 2,
         "UICanvas/UILevelPause"},
        // The robot and its sparkles turn four seconds.
        {"game over", "load 1\nframes 30\ntap 640 360\nseconds 3\n", 5, "UICanvas/UIGameOver"},
        // The confetti's rain falls three seconds; its last pieces live four and a half more.
        {"level complete", levelOne, 8.5, "UICanvas/UILevelFinish"},
        {"a made level's level complete", madeLevel, 8.5, "UICanvas/UILevelFinish"},
    };
    for (const Case& c : cases) {
        ov::test::TempDir dir;
        std::ostringstream beat;
        beat << "run 0.5\nseconds " << c.beat << "\nfind " << c.screen << "\nrun 2\nquit\n";
        const std::vector<ov::JsonDocument> answers = RunWindowScript(dir.path(), c.script + beat.str());
        ASSERT_GE(answers.size(), 5u) << c.what << ": stderr in " << (dir.path() / "err.txt");
        for (const ov::JsonDocument& a : answers)
            ASSERT_TRUE(a.Root().Get("ok").AsBool()) << c.what << ": " << a.Root().Dump();
        ASSERT_TRUE(answers[answers.size() - 3].Root().Get("active").AsBool())
            << c.what << ": " << c.screen << " is not up";
        EXPECT_GT(answers[answers.size() - 5].Root().Get("drawn").AsInteger(), 0)
            << c.what << ": its beat drew nothing";
        EXPECT_EQ(answers[answers.size() - 2].Root().Get("presented").AsInteger(), 0)
            << c.what << " left alone for 2 s still shows frames";
    }
}

// While the home screen's hints breathe, the frames change only the hints: the robot and the
// play button, at the top of their breath.
TEST(WindowTest, ABreathingHintChangesOnlyItsOwnPartOfTheScreen) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (ov::RendererChoice::ProbeGpuDevice() != false) GTEST_SKIP() << "a GPU draws this machine's windows";
    ov::test::TempDir dir;
    const std::vector<ov::JsonDocument> answers =
        RunWindowScript(dir.path(), "run 3\nrect UICanvas/UIMain/Robot\nrect UICanvas/UIMain/PlayBtn\nquit\n");
    ASSERT_GE(answers.size(), 4u) << "stderr in " << (dir.path() / "err.txt");
    const ov::JsonDocument& breath = answers[answers.size() - 4];
    EXPECT_GT(breath.Root().Get("presented").AsInteger(), 0) << "the hints breathe for eight seconds";
    // Each hint at the top of its breath (4 % larger at most, 2 % a side), measured at any point
    // of it, and the margin of a changed area: its edges rounded outwards, and a pixel around.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i : {answers.size() - 3, answers.size() - 2}) {
        const auto& r = answers[i].Root().Get("rect");
        const float w = float(r.At(2).AsNumber()), h = float(r.At(3).AsNumber());
        const float gx = w * 0.025f + 3, gy = h * 0.025f + 3;
        x0 = std::min(x0, float(r.At(0).AsNumber()) - gx), y0 = std::min(y0, float(r.At(1).AsNumber()) - gy);
        x1 = std::max(x1, float(r.At(0).AsNumber()) + w + gx), y1 = std::max(y1, float(r.At(1).AsNumber()) + h + gy);
    }
    const auto& t = breath.Root().Get("touched");
    const float tx = float(t.At(0).AsNumber()), ty = float(t.At(1).AsNumber());
    const float tw = float(t.At(2).AsNumber()), th = float(t.At(3).AsNumber());
    EXPECT_GT(tw * th, 0.f);
    EXPECT_GE(tx, x0);
    EXPECT_GE(ty, y0);
    EXPECT_LE(tx + tw, x1);
    EXPECT_LE(ty + th, y1);
}

// Without a GPU the window draws with the software renderer; what the display shows must be the
// headless frame of the same state to the last bit. The home screen left alone comes to rest
// after a few seconds, so a window that has run twelve seconds and a headless run of twelve
// seconds show the same state, whatever real time the window took.
TEST(WindowTest, TheWindowShowsThePixelsOfTheHeadlessFrameOfTheSameState) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v import >/dev/null 2>&1 && "
                    "command -v compare >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or ImageMagick is not installed";
    if (ov::RendererChoice::ProbeGpuDevice() != false) GTEST_SKIP() << "a GPU draws this machine's windows";
    ov::test::TempDir dir;
    const std::string game = "'" + std::string(ORVANTIS_BINARY) + "' --region USA --data-dir '";
    const fs::path prepare = dir.path() / "prepare.drive";
    std::ofstream(prepare) << "frames 128\nclick ConsentDialog/Panel/Buttons/em-ov-consent-button-ok\nframes 10\nquit\n";
    ASSERT_EQ(RunCommand(game + (dir.path() / "w").string() + "' --headless --script '" + prepare.string() +
                         "' >/dev/null 2>&1 && cp -r '" + (dir.path() / "w").string() + "' '" +
                         (dir.path() / "h").string() + "'")
                  .exitStatus,
              0);
    const fs::path window = dir.path() / "window.drive", out = dir.path() / "out.txt", shell = dir.path() / "shot.sh";
    const fs::path shown = dir.path() / "shown.png", headless = dir.path() / "headless.png";
    std::ofstream(window) << "run 12\nrun 3\nquit\n";
    std::ofstream(out).flush();
    std::ofstream(shell) << game << (dir.path() / "w").string() << "' --script '" << window.string() << "' >'"
                         << out.string() << "' 2>'" << (dir.path() / "err.txt").string() << "' &\n"
                         << "pid=$!\ni=0\n"
                         << "while [ \"$(wc -l <'" << out.string() << "')\" -lt 1 ] && [ $i -lt 1200 ]; do\n"
                         << "  sleep 0.05; i=$((i+1))\ndone\n"
                         << "sleep 1\nimport -window root '" << shown.string() << "'\nwait $pid\n";
    RunCommand("env -u SDL_VIDEODRIVER -u ORVANTIS_RENDERER SDL_AUDIODRIVER=dummy "
               "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a -s '-screen 0 1280x720x24' sh '" +
               shell.string() + "' >/dev/null");
    std::ifstream answers(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(answers, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << "stderr in " << (dir.path() / "err.txt");
    ASSERT_EQ(ov::JsonDocument::Parse(lines[1]).Root().Get("drawn").AsInteger(), 0)
        << "the home screen had not come to rest: " << lines[1];
    const fs::path still = dir.path() / "headless.drive";
    std::ofstream(still) << "seconds 12\nscreenshot " << headless.string() << "\nquit\n";
    ASSERT_EQ(RunCommand(game + (dir.path() / "h").string() + "' --headless --script '" + still.string() +
                         "' >/dev/null 2>&1")
                  .exitStatus,
              0);
    ASSERT_TRUE(fs::exists(shown));
    const RunResult diff = RunCommand("compare -metric AE '" + shown.string() + "' '" + headless.string() +
                                      "' '" + (dir.path() / "diff.png").string() + "' 2>&1");
    ASSERT_EQ(diff.lines.size(), 1u);
    EXPECT_EQ(diff.lines[0], "0") << "pixels differ; see " << (dir.path() / "diff.png");
    std::ifstream err(dir.path() / "err.txt");
    const std::string log((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("drawing in a window with the software renderer: no GPU render node"), std::string::npos)
        << log;
}

}  // namespace
