// The game in a real window against bare SDL programs doing the same job, measured A/B
// interleaved (game round, bare rounds, again) under one virtual X server; medians are printed as
// machine-readable lines:
//
//   window start: X ms (bare SDL window: Y ms, bare software window: Z ms)
//                                                              spawn to the first presented frame
//   window start, first in its data folder: X ms               round 1: no rasters kept yet
//   idle home screen CPU: X % (bare event loop: Y %)           a core's share while left alone
//   click to level 1 on screen: X ms (first in its data folder: Y ms)   `load 1` to its first frame shown
//   level 1 frame CPU, game / bare: R (X ms, Y ms a frame)     flying level 1's trace
//   level 1 frame CPU, game / bare software: R (X ms, Y ms a frame)
//   peak RSS, game / bare: R (X MB, Y MB)                      at the end of that flight
//   peak RSS, game / bare software: R (X MB, Y MB)
//
// Two bare programs, each an SDL window of 1280x720: "bare" takes SDL's default renderer choice
// (accelerated with vsync asked for: on a machine without a GPU that is Mesa's llvmpipe, the GL
// that rasterises on the CPU); "bare software" takes SDL's software renderer on a plain window
// framebuffer, which is what the game draws with where there is no GPU. Idle, each redraws only
// on events; in play each clears and presents at the game's 120 Hz target. The game's ratios are
// given against both, so neither hides the other.
// The game keeps its large rasters in the data folder: the first round makes them (the start of
// a fresh install), later rounds read them back (every start after it); the median is of the
// latter kind, the first is printed beside it.
// Without a display the benchmark runs itself again under xvfb-run.
//
//   window_bench [--rounds N]
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

/// A child process with its standard input and output on pipes.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        start_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            close(in[1]);
            close(out[0]);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = fdopen(in[1], "w");
        fromChild_ = fdopen(out[0], "r");
    }
    ~Child() {
        if (toChild_) fclose(toChild_);
        if (fromChild_) fclose(fromChild_);
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    Clock::time_point started() const { return start_; }
    /// Sends LINE and returns the answer line ("" when the child has gone).
    std::string Ask(const std::string& line) {
        if (!toChild_ || !fromChild_) return {};
        std::fprintf(toChild_, "%s\n", line.c_str());
        std::fflush(toChild_);
        return ReadLine();
    }
    std::string ReadLine() {
        std::string s;
        for (int c; (c = std::fgetc(fromChild_)) != EOF && c != '\n';) s += static_cast<char>(c);
        return s;
    }
    /// CPU seconds used so far, every thread included.
    double CpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream fields(text.substr(close + 2));
        std::string f;
        double utime = 0, stime = 0;
        for (int i = 3; fields >> f; ++i) {
            if (i == 14) utime = std::stod(f);
            if (i == 15) {
                stime = std::stod(f);
                break;
            }
        }
        return (utime + stime) / double(sysconf(_SC_CLK_TCK));
    }
    /// Peak resident memory in MB (VmHWM).
    double PeakRssMb() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
        return 0;
    }

private:
    pid_t pid_ = -1;
    FILE* toChild_ = nullptr;
    FILE* fromChild_ = nullptr;
    Clock::time_point start_;
};

/// A number member of a one-line JSON answer, or -1.
double Member(const std::string& answer, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = answer.find(key);
    return at == std::string::npos ? -1 : std::atof(answer.c_str() + at + key.size());
}

struct Round {
    double startMs = 0, idleCpu = 0, loadFrameMs = 0, playCpuPerFrameMs = 0, peakRssMb = 0;
    double idleFrames = 0;  // frames the game ran while left alone
};

// ---- the bare side: one program answering "idle S", "play N" and "quit" on standard input ----

int BareMain(bool software) {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r =
        software ? nullptr : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    auto draw = [r] {
        SDL_SetRenderDrawColor(r, 20, 18, 40, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    };
    draw();
    std::printf("presented\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (line.rfind("idle ", 0) == 0) {
            const Uint64 end = SDL_GetTicks64() + Uint64(std::atof(line.c_str() + 5) * 1000);
            SDL_Event e;
            while (SDL_GetTicks64() < end) {
                if (SDL_WaitEventTimeout(&e, int(end - SDL_GetTicks64()))) {
                    while (SDL_PollEvent(&e)) {
                    }
                    draw();
                }
            }
        } else if (line.rfind("play ", 0) == 0) {
            const int frames = std::atoi(line.c_str() + 5);
            const Uint64 freq = SDL_GetPerformanceFrequency();
            Uint64 last = SDL_GetPerformanceCounter();
            for (int i = 0; i < frames; ++i) {
                const double elapsed = double(SDL_GetPerformanceCounter() - last) / double(freq);
                if (elapsed < 1.0 / 120) SDL_Delay(Uint32((1.0 / 120 - elapsed) * 1000));
                last = SDL_GetPerformanceCounter();
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                }
                draw();
            }
        } else if (line == "quit") {
            break;
        }
        std::printf("{\"ok\":true}\n");
        std::fflush(stdout);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

Round BareRound(const std::string& self, bool software) {
    Round round;
    Child bare({self, software ? "--bare-software" : "--bare"});
    if (bare.ReadLine() != "presented") return round;
    round.startMs = Ms(bare.started(), Clock::now());
    bare.Ask("idle 1");
    const double cpu0 = bare.CpuSeconds();
    bare.Ask("idle 5");
    round.idleCpu = (bare.CpuSeconds() - cpu0) / 5 * 100;
    const double cpu1 = bare.CpuSeconds();
    bare.Ask("play 600");
    round.playCpuPerFrameMs = (bare.CpuSeconds() - cpu1) / 600 * 1000;
    round.peakRssMb = bare.PeakRssMb();
    bare.Ask("quit");
    return round;
}

// ---- the game side ----

std::vector<std::string> TraceAfterTap(const fs::path& trace) {
    std::ifstream in(trace);
    std::vector<std::string> lines;
    bool tapped = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        tapped = tapped || line.rfind("tap ", 0) == 0;
        if (tapped) lines.push_back(line);
    }
    return lines;
}

Round GameRound(const std::string& game, const fs::path& dataDir, const std::vector<std::string>& flight) {
    Round round;
    Child child({game, "--region", "USA", "--data-dir", dataDir.string(), "--drive"});
    if (child.Ask("frames 1").empty()) return round;
    round.startMs = Ms(child.started(), Clock::now());
    child.Ask("run 12");  // past the loading overlay; the hints breathe, then rest
    const double cpu0 = child.CpuSeconds();
    round.idleFrames = Member(child.Ask("run 5"), "frames");
    round.idleCpu = (child.CpuSeconds() - cpu0) / 5 * 100;
    // From the click (the load command) to the level's first frame on screen: the level's
    // template made, its pictures made or read back, its first frame drawn and shown.
    const Clock::time_point before = Clock::now();
    child.Ask("load 1");
    child.Ask("frames 1");
    round.loadFrameMs = Ms(before, Clock::now());
    child.Ask("frames 29");
    const double cpu1 = child.CpuSeconds();
    long frames = 0;
    for (const std::string& line : flight) {
        const std::string answer = child.Ask(line);
        if (line.rfind("frames ", 0) == 0) frames += std::atol(line.c_str() + 7);
        if (line.rfind("tap ", 0) == 0) frames += 2;
        if (frames >= 600) break;
    }
    round.playCpuPerFrameMs = frames > 0 ? (child.CpuSeconds() - cpu1) / double(frames) * 1000 : 0;
    round.peakRssMb = child.PeakRssMb();
    child.Ask("quit");
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--bare") return BareMain(false);
    if (!args.empty() && args[0] == "--bare-software") return BareMain(true);
    int rounds = 3;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--rounds") rounds = std::max(1, std::atoi(args[i + 1].c_str()));
    const std::string self = fs::canonical("/proc/self/exe").string();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        // One virtual X server for both sides, so they meet the same display.
        std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' '" + self + "'";
        for (const auto& a : args) command += " '" + a + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path game = fs::path(self).parent_path() / "orvantis";
    const fs::path source = fs::path(ORVANTIS_SOURCE_ASSETS).parent_path();
    const std::vector<std::string> flight = TraceAfterTap(source / "tests" / "traces" / "level1.drive");
    // A data folder past the first launch, so every window start shows the home screen.
    const fs::path dataDir = fs::temp_directory_path() / ("window_bench." + std::to_string(getpid()));
    fs::remove_all(dataDir);
    {
        const fs::path script = dataDir.string() + ".drive";
        std::ofstream(script) << "frames 128\nclick ConsentDialog/Panel/Buttons/em-ov-consent-button-ok\nframes 10\nquit\n";
        const std::string prepare = "'" + game.string() + "' --headless --region USA --data-dir '" + dataDir.string() +
                                    "' --script '" + script.string() + "' >/dev/null 2>&1";
        if (std::system(prepare.c_str()) != 0) {
            std::fprintf(stderr, "window_bench: the game did not start headless\n");
            return 1;
        }
        fs::remove(script);
    }
    std::vector<double> gStart, bStart, sStart, gIdle, bIdle, gLoad, gFrame, bFrame, sFrame, gRss, bRss, sRss;
    for (int i = 0; i < rounds; ++i) {
        const Round g = GameRound(game.string(), dataDir, flight);
        const Round b = BareRound(self, false);
        const Round sw = BareRound(self, true);
        gStart.push_back(g.startMs), bStart.push_back(b.startMs), sStart.push_back(sw.startMs);
        gIdle.push_back(g.idleCpu), bIdle.push_back(b.idleCpu);
        gLoad.push_back(g.loadFrameMs);
        gFrame.push_back(g.playCpuPerFrameMs), bFrame.push_back(b.playCpuPerFrameMs);
        sFrame.push_back(sw.playCpuPerFrameMs);
        gRss.push_back(g.peakRssMb), bRss.push_back(b.peakRssMb), sRss.push_back(sw.peakRssMb);
        std::fprintf(stderr,
                     "round %d: start %.0f/%.0f/%.0f ms, idle %.2f/%.2f %% (%.0f frames), load frame %.1f ms, "
                     "frame %.3f/%.3f/%.3f ms, rss %.0f/%.0f/%.0f MB (game/bare/bare software)\n",
                     i + 1, g.startMs, b.startMs, sw.startMs, g.idleCpu, b.idleCpu, g.idleFrames, g.loadFrameMs,
                     g.playCpuPerFrameMs, b.playCpuPerFrameMs, sw.playCpuPerFrameMs, g.peakRssMb, b.peakRssMb,
                     sw.peakRssMb);
    }
    fs::remove_all(dataDir);
    auto ratio = [](const std::vector<double>& a, const std::vector<double>& b) {
        return Median(b) > 0 ? Median(a) / Median(b) : 0;
    };
    std::printf("window start: %.1f ms (bare SDL window: %.1f ms, bare software window: %.1f ms)\n", Median(gStart),
                Median(bStart), Median(sStart));
    std::printf("window start, first in its data folder: %.1f ms\n", gStart.empty() ? 0.0 : gStart.front());
    std::printf("idle home screen CPU: %.2f %% (bare event loop: %.2f %%)\n", Median(gIdle), Median(bIdle));
    std::printf("click to level 1 on screen: %.1f ms (first in its data folder: %.1f ms)\n", Median(gLoad),
                gLoad.empty() ? 0.0 : gLoad.front());
    std::printf("level 1 frame CPU, game / bare: %.2f (%.3f ms, %.3f ms a frame)\n", ratio(gFrame, bFrame),
                Median(gFrame), Median(bFrame));
    std::printf("level 1 frame CPU, game / bare software: %.2f (%.3f ms, %.3f ms a frame)\n", ratio(gFrame, sFrame),
                Median(gFrame), Median(sFrame));
    std::printf("peak RSS, game / bare: %.2f (%.1f MB, %.1f MB)\n", ratio(gRss, bRss), Median(gRss), Median(bRss));
    std::printf("peak RSS, game / bare software: %.2f (%.1f MB, %.1f MB)\n", ratio(gRss, sRss), Median(gRss),
                Median(sRss));
    return 0;
}
