#pragma once
// The whole game in this process, headless, on the real assets and a fresh data folder, driven
// through the driver's own commands; tests read the game's state directly besides.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/Application.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "data/JsonDocument.h"
#include "data/Prefs.h"
#include "scene/Scene.h"

namespace ov::test {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { Launch(); }
    void TearDown() override { app_.reset(); }

    /// Starts the game (again) on the same data folder, as a player relaunching it would.
    /// PASSSTARTUP false leaves the start-up (and a first launch's consent dialog) to the caller.
    void Launch(std::optional<std::string> region = std::string("USA"), float frameDt = 1.0f / 120.0f,
                bool passStartup = true) {
        app_.reset();
        AppOptions options;
        options.headless = true;
        options.frameDt = frameDt;
        options.dataDir = dir_.path() / "data";
        options.assetsDir = assetsDir_;
        options.region = region;
        options.configFile = configFile;
        options.showHitboxes = showHitboxes;
        app_ = std::make_unique<Application>(options);
        app_->Start();
        frameDt_ = frameDt;
        if (passStartup) PassStartup();
    }
    /// Ends the running game, as a player closing it would.
    void Close() { app_.reset(); }
    /// The --config file of the next Launch; empty for the shipped default.
    std::filesystem::path configFile;
    /// --show-hitboxes for the next Launch.
    bool showHitboxes = false;

    /// The lines of the traces' first-launch block (tests/traces/first_launch.drive), markers included.
    static std::vector<std::string> FirstLaunchBlock() {
        std::ifstream in(std::string(ORVANTIS_TEST_DIR) + "/traces/first_launch.drive");
        std::vector<std::string> lines;
        bool inside = false;
        for (std::string line; std::getline(in, line);) {
            inside = inside || line == "# first launch: begin";
            if (inside) lines.push_back(line);
            if (line == "# first launch: end") break;
        }
        return lines;
    }
    /// What a player meets before the home screen answers. A fresh install goes through the same
    /// first-launch block as every recorded trace (the consent dialog, answered with Accept); a
    /// relaunch waits as long for the start-up checks under the loading overlay.
    void PassStartup() {
        if (prefs().GetInt("ORVANTIS_FIRST_LAUNCH", 1) == 1) {
            const std::vector<std::string> block = FirstLaunchBlock();
            ASSERT_FALSE(block.empty()) << "tests/traces/first_launch.drive has no first-launch block";
            for (const std::string& line : block) Run(AtFrameRate(line));
        } else {
            Run(AtFrameRate("frames 130"));
        }
    }

    /// The block counts frames of the traces' 1/120 s; with shorter frames it waits as long.
    std::string AtFrameRate(const std::string& line) const {
        if (frameDt_ >= 1.0f / 120.0f || line.rfind("frames ", 0) != 0) return line;
        return "seconds " + std::to_string(std::stoi(line.substr(7)) / 120.0);
    }

    /// Runs one driver command; fails the test when it answers ok:false.
    JsonDocument Run(const std::string& line) {
        const std::string answer = app_->driver().Execute(line);
        if (answer.empty()) return JsonDocument::Parse("{\"ok\":true}");  // a blank line or a comment
        JsonDocument doc = JsonDocument::Parse(answer);
        EXPECT_TRUE(doc.IsValid() && doc.Root().Get("ok").AsBool()) << line << " -> " << answer;
        return doc;
    }
    /// The answer of a command that may fail.
    JsonDocument Try(const std::string& line) { return JsonDocument::Parse(app_->driver().Execute(line)); }

    void Frames(int n) { app_->driver().AdvanceFrames(n); }
    /// Flies a made level with nothing in its way from before its tap to start to past its door:
    /// a burst of thrust every 40 frames keeps the robot in the middle of the corridor.
    void FlySteadyBurstsToTheDoor() {
        Run("frames 30");
        Run("tap 640 360");
        Run("release");
        for (int i = 0; i < 14; ++i) {
            Run("frames 20");
            Run("hold");
            Run("frames 20");
            Run("release");
        }
        Run("frames 200");
    }
    /// Runs frames until DONE holds, at most MAXFRAMES of them; whether it holds at the end.
    bool WaitFor(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    bool Exists(const std::string& path) {
        GameObject* o = app_->engine().scene().Find(path);
        return o && o->ActiveInHierarchy();
    }
    /// Clicks a UI element and checks that the element itself (or something inside it) took it.
    void Click(const std::string& path) {
        JsonDocument doc = Run("click " + path);
        const std::string hit = doc.Root().Get("hit").AsString();
        EXPECT_EQ(hit.rfind(path, 0), 0u) << "click " << path << " was taken by " << hit;
    }
    /// The recorded trace of LEVEL from its tap to start on, with its own frame counts: the lines
    /// before the tap (the loading) are the caller's to do, by the driver or by clicks.
    std::vector<std::string> TraceFromTap(int level, int* framesBeforeTap) {
        std::ifstream in(std::string(ORVANTIS_TEST_DIR) + "/traces/level" + std::to_string(level) + ".drive");
        std::vector<std::string> lines;
        bool tapped = false, inBlock = false;
        *framesBeforeTap = 0;
        for (std::string line; std::getline(in, line);) {
            // The first-launch block is the fixture's own to play (PassStartup); its frames count.
            if (line == "# first launch: begin") inBlock = true;
            if (inBlock) {
                if (line.rfind("frames ", 0) == 0) *framesBeforeTap += std::stoi(line.substr(7));
                if (line.rfind("tap ", 0) == 0 || line.rfind("click ", 0) == 0) *framesBeforeTap += 2;
                if (line == "# first launch: end") inBlock = false;
                continue;
            }
            tapped = tapped || line.rfind("tap ", 0) == 0 || line.rfind("click ", 0) == 0;
            if (tapped) {
                lines.push_back(line);
            } else if (line.rfind("frames ", 0) == 0) {
                *framesBeforeTap += std::stoi(line.substr(7));
            }
        }
        return lines;
    }
    /// Waits until the frame count matches the trace's at its tap in the fixed-step pattern (a
    /// 1/120 s frame and a 0.02 s step repeat every 12 frames), so the replay steps the same way.
    void AlignWithTrace(int framesBeforeTap) {
        Frames(2);
        while (engine().time().frameCount % 12 != static_cast<uint64_t>(framesBeforeTap % 12)) Frames(1);
    }
    Prefs& prefs() { return app_->engine().prefs(); }
    Engine& engine() { return app_->engine(); }
    Application& app() { return *app_; }
    const TempDir& dir() const { return dir_; }

    /// The assets the next Launch reads: the source tree's, unless a test points at a copy.
    std::filesystem::path assetsDir_ = ORVANTIS_SOURCE_ASSETS;
private:
    float frameDt_ = 1.0f / 120.0f;
    TempDir dir_;
    std::unique_ptr<Application> app_;
};

}  // namespace ov::test
