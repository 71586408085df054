// The editor's frames while Publish proves a level, headless at 2340x1080 (a phone's screen): the
// press itself (what the button's frame spends), then every frame of the search to its verdict.
// The search gives each frame a bounded slice, so the longest frame is the figure that matters: a
// frame that does the rest in one go is a hitch the player sees. Levels: the leaderboard tests'
// fixture (one section of world 2, spikes on the floor), three and ten sections of it.
//   publish_frame_bench
// prints for each level: press X ms, frames median Y ms, longest Z ms (frame i of n), verdict.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchGame.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

bool Exec(ov::Application& app, const std::string& line) { return BenchExec(app, "publish_frame_bench", line); }

std::string Stage(ov::Application& app) {
    const std::string answer = app.driver().Execute("editor publish status");
    const size_t at = answer.find("\"stage\":\"");
    return at == std::string::npos ? "?" : answer.substr(at + 9, answer.find('"', at + 9) - at - 9);
}

}  // namespace

int main() {
    return RunBenchGame(
        "publish_frame_bench",
        [](ov::Application& app) {
            Exec(app, "frames 128");
            Exec(app, "click ConsentDialog/Panel/Buttons/em-ov-consent-button-ok");
            Exec(app, "frames 30");
            app.driver().Execute("click \"UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn\"");
            Exec(app, "frames 30");
            if (!Exec(app, "click UICanvas/UIMain/CreateBtn") || !Exec(app, "frames 30") ||
                !Exec(app, "click UICanvas/UIMadeLevels/New") || !Exec(app, "frames 30"))
                return 1;
            for (int sections : {1, 3, 10}) {
                Exec(app, "editor new 2");
                Exec(app, "editor name Spike Walk");
                for (int s = 2; s <= sections; ++s) Exec(app, "editor section add");
                for (int s = 1; s <= sections; ++s) Exec(app, "editor place " + std::to_string(s) + " Spikes 0 -4.7");
                Exec(app, "editor ring " + std::to_string(sections) + " 0");
                Exec(app, "frames 30");
                // The press and the frame after it are one frame of the player's.
                const auto pressed = Clock::now();
                Exec(app, "editor publish");
                Exec(app, "frames 1");
                const double press = Ms(pressed);
                std::vector<double> frames;
                while (Stage(app) == "solving" && frames.size() < 20000) {
                    const auto t0 = Clock::now();
                    Exec(app, "frames 1");
                    frames.push_back(Ms(t0));
                }
                for (int k = 0; k < 2; ++k) {  // what the verdict's frames draw
                    const auto t0 = Clock::now();
                    Exec(app, "frames 1");
                    frames.push_back(Ms(t0));
                }
                std::vector<double> sorted = frames;
                std::sort(sorted.begin(), sorted.end());
                const auto longest = std::max_element(frames.begin(), frames.end());
                std::printf(
                    "%d section(s): press %.1f ms, frames median %.2f ms, longest %.1f ms (frame %d of %zu), %s\n",
                    sections, press, sorted[sorted.size() / 2], *longest,
                    static_cast<int>(longest - frames.begin()) + 1, frames.size(), Stage(app).c_str());
            }
            return 0;
        },
        2340, 1080);
}
