// level_player: flies levels as people would (tools/levels/PlayerModel) and counts their wins.
//
//   level_player [--levels 1-50] [--skills first-timer,casual,practised] [--tries 10] [--seed 1]
//                [--jobs 4] [--out FILE] [--assets DIR] [--preamble FILE]
//   level_player --opening [--levels 1] [--tries 3]
//
// Every try starts from the same game: the first launch, `load N`, `frames 30`, frozen, and each
// try is a fork of it that taps to start and flies. The tries of a level differ only in their seed
// (the timing errors of the presses), so a run is repeatable. The table goes to stdout, one row a
// level with the wins of each skill; --out writes one line a try (tab separated: level, skill,
// try, won, section, seconds, seconds since the section appeared, what ended it).
//
// --opening flies the first section of each level after a first input a newcomer makes, by the
// slowest skill: holding from the tap to start for half a second, a press of 0.3 s at any tenth
// of the first second, and nothing for a whole second. It prints each and exits 0 only when every
// try of every one of them reaches the second section.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FirstLaunch.h"
#include "MoverTimelines.h"
#include "PlayerModel.h"
#include "app/Application.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "core/Gamemanager.h"

namespace {

struct Options {
    std::vector<int> levels;
    std::vector<levels::Skill> skills;
    int tries = 10;
    int seed = 1;
    int jobs = 4;
    bool opening = false;
    std::string out;
    std::filesystem::path assets = ov::AppOptions::DefaultAssetsDir();
    std::filesystem::path preamble = std::filesystem::path(ORVANTIS_TRACES_DIR) / "first_launch.drive";
};

/// A first input: its name, how long it lasts and the thrust at each moment of it.
struct Opening {
    std::string name;
    float seconds;
    std::function<bool(float)> held;
};

std::vector<Opening> Openings() {
    std::vector<Opening> list;
    list.push_back({"hold from the tap for 0.5 s", 0.5f, [](float) { return true; }});
    for (int tenth = 1; tenth <= 10; ++tenth) {
        const float at = tenth / 10.0f;
        char name[64];
        std::snprintf(name, sizeof name, "press for 0.3 s at %.1f s", at);
        list.push_back({name, at + 0.3f, [at](float t) { return t >= at; }});
    }
    list.push_back({"nothing for 1 s", 1.0f, [](float) { return false; }});
    return list;
}

constexpr int kMaxLevels = 64, kMaxKinds = 16, kMaxTries = 200;

struct Result {
    int done, won, section;
    float seconds, since;
    char killer[120];
};
struct Results {
    Result r[kMaxLevels][kMaxKinds][kMaxTries];
};

bool ParseList(const char* text, std::vector<int>& out) {
    std::string s(text);
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find(',', i);
        if (j == std::string::npos) j = s.size();
        const std::string item = s.substr(i, j - i);
        const size_t dash = item.find('-');
        const int a = std::atoi(item.c_str()), b = dash == std::string::npos ? a : std::atoi(item.c_str() + dash + 1);
        if (a < 1 || b < a || b >= kMaxLevels) return false;
        for (int n = a; n <= b; ++n) out.push_back(n);
        i = j + 1;
    }
    return !out.empty();
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--levels" && (v = next())) {
            if (!ParseList(v, o.levels)) return false;
        } else if (a == "--skills" && (v = next())) {
            std::string names = std::string(",") + v + ",";
            for (const levels::Skill& s : levels::Skills())
                if (names.find("," + s.name + ",") != std::string::npos) o.skills.push_back(s);
            if (o.skills.empty()) return false;
        } else if (a == "--tries" && (v = next())) {
            o.tries = std::atoi(v);
        } else if (a == "--seed" && (v = next())) {
            o.seed = std::atoi(v);
        } else if (a == "--jobs" && (v = next())) {
            o.jobs = std::max(1, std::atoi(v));
        } else if (a == "--out" && (v = next())) {
            o.out = v;
        } else if (a == "--assets" && (v = next())) {
            o.assets = v;
        } else if (a == "--preamble" && (v = next())) {
            o.preamble = v;
        } else if (a == "--opening") {
            o.opening = true;
        } else {
            return false;
        }
    }
    if (o.levels.empty()) {
        if (o.opening) {
            o.levels = {1};
        } else {
            for (int n = 1; n <= 50; ++n) o.levels.push_back(n);
        }
    }
    if (o.skills.empty()) o.skills = o.opening ? std::vector<levels::Skill>{levels::Skills().front()} : levels::Skills();
    if (o.opening) o.tries = std::min(o.tries, 3);
    return o.tries >= 1 && o.tries <= kMaxTries;
}

/// The tries of one level: every kind (a skill, or a first input for --opening) TRIES times.
void FlyLevel(ov::Application& app, const Options& o, int level, Results& results) {
    if (app.driver().Execute("load " + std::to_string(level)).find("\"ok\":true") == std::string::npos) return;
    app.driver().Execute("frames 30");
    levels::MoverTimelines movers;
    const std::vector<Opening> openings = o.opening ? Openings() : std::vector<Opening>{};
    const size_t kinds = o.opening ? openings.size() : o.skills.size();
    for (size_t k = 0; k < kinds && k < kMaxKinds; ++k) {
        for (int t = 0; t < o.tries; ++t) {
            Result& res = results.r[level][k][t];
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                app.driver().Execute("tap 640 360");
                const levels::Skill& skill = o.opening ? o.skills.front() : o.skills[k];
                const uint64_t seed = (static_cast<uint64_t>(o.seed) * 1000003u + level) * 7919u + k * 131u + t;
                levels::PlayerModel model(app, skill, seed, movers);
                if (o.opening) model.ForceOpening(openings[k].seconds, openings[k].held);
                const levels::TryOutcome out = model.Fly();
                res.won = out.won;
                res.section = out.section;
                res.seconds = out.seconds;
                res.since = out.sinceSection;
                std::snprintf(res.killer, sizeof res.killer, "%s", out.killer.c_str());
                res.done = 1;
                std::fflush(nullptr);
                _exit(0);
            }
            if (pid > 0) waitpid(pid, nullptr, 0);
        }
    }
}

int Report(const Options& o, const Results& results) {
    if (!o.out.empty()) {
        std::ofstream out(o.out, std::ios::trunc);
        out << "level\tskill\ttry\twon\tsection\tseconds\tsince_section\tkiller\n";
        for (int level : o.levels)
            for (size_t k = 0; k < o.skills.size(); ++k)
                for (int t = 0; t < o.tries; ++t) {
                    const Result& r = results.r[level][k][t];
                    char line[320];
                    std::snprintf(line, sizeof line, "%d\t%s\t%d\t%d\t%d\t%.2f\t%.2f\t%s\n", level, o.skills[k].name.c_str(),
                                  t, r.done ? r.won : 0, r.section, r.seconds, r.since, r.done ? r.killer : "(no result)");
                    out << line;
                }
    }
    if (o.opening) {
        bool all = true;
        const std::vector<Opening> openings = Openings();
        for (int level : o.levels)
            for (size_t k = 0; k < openings.size(); ++k) {
                int survived = 0;
                for (int t = 0; t < o.tries; ++t) {
                    const Result& r = results.r[level][k][t];
                    if (r.done && (r.won || r.section >= 2)) ++survived;
                }
                all = all && survived == o.tries;
                std::printf("level %d, %s: %d of %d reach section 2\n", level, openings[k].name.c_str(), survived, o.tries);
            }
        return all ? 0 : 1;
    }
    std::printf("level");
    for (const levels::Skill& s : o.skills) std::printf("\t%s", s.name.c_str());
    std::printf("\n");
    for (int level : o.levels) {
        std::printf("%d", level);
        for (size_t k = 0; k < o.skills.size(); ++k) {
            int wins = 0;
            for (int t = 0; t < o.tries; ++t) wins += results.r[level][k][t].won;
            std::printf("\t%d/%d", wins, o.tries);
        }
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: level_player [--levels 1-50] [--skills first-timer,casual,practised] [--tries 10]\n"
                     "                    [--seed 1] [--jobs 4] [--out FILE] [--assets DIR] [--preamble FILE]\n"
                     "       level_player --opening [--levels 1] [--tries 3]\n");
        return 2;
    }
    // No sound: a forked copy of the program must not depend on the audio thread.
    setenv("SDL_AUDIODRIVER", "ov-player-silent", 1);
    ov::Log::SetQuiet(true);
    std::vector<std::string> preamble;
    if (!levels::ReadFirstLaunch(o.preamble, preamble)) return 2;
    void* mem = mmap(nullptr, sizeof(Results), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) return 1;
    auto* results = static_cast<Results*>(mem);
    char tmpl[] = "/tmp/level_player_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) return 1;
    ov::AppOptions app;
    app.headless = true;
    app.dataDir = dir;
    app.assetsDir = o.assets;
    int status = 1;
    ov::Application::AddStartupHook([&](ov::Application& a) {
        for (const std::string& line : preamble) {
            if (line.empty() || line[0] == '#') continue;
            if (a.driver().Execute(line).find("\"ok\":true") == std::string::npos) {
                std::fprintf(stderr, "level_player: \"%s\" failed\n", line.c_str());
                a.engine().Quit();
                return;
            }
        }
        // One process a level, JOBS at once, each from this same first launch.
        size_t next = 0;
        int running = 0;
        while (next < o.levels.size() || running > 0) {
            if (next < o.levels.size() && running < o.jobs) {
                std::fflush(nullptr);
                const pid_t pid = fork();
                if (pid == 0) {
                    FlyLevel(a, o, o.levels[next], *results);
                    std::fflush(nullptr);
                    _exit(0);
                }
                if (pid > 0) ++running;
                ++next;
                continue;
            }
            if (wait(nullptr) > 0) --running;
            else break;
        }
        status = Report(o, *results);
        a.engine().Quit();
    });
    ov::Application application(app);
    application.Run();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    munmap(mem, sizeof(Results));
    return status;
}
