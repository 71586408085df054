// The physics step in place on every shipped level, flown by its recorded trace: each level's
// trace (tests/traces/level<N>.drive) is replayed by a fresh game in this process, headless, and
// every fixed step of the flight (from the start tap to the door) is timed together with the
// b2World::Step inside it: the same world, at the same moment, each step its own A/B pair (the
// engine's step wraps the bare one, read by the same clock). Rounds go through every level in
// turn, so a level's rounds are spread over the run; a level's figures are the medians of its
// rounds.
//
// A line per level, then the worst level and the median of all:
//
//   level 45 physics step in place: 1.23 x b2World::Step, 1.13 x it and Box2D's own calls outside it
//       (per step: median 1.18, p99 1.84; ...)
//   every level physics step in place, worst: 1.25 x b2World::Step (level 50); median of levels 1.18;
//       a step's median at most 1.19; over 1.2 over the flight: 22 37 ...
//
//   physics_trace_bench [--rounds N] [LEVEL...]     (default: 3 rounds of every level with a trace)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Application.h"
#include "base/Log.h"
#include "core/Gamemanager.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "physics/PhysicsWorld.h"

namespace {

namespace fs = std::filesystem;
using ov::PhysicsWorld;

const fs::path kTraces = fs::path(ORVANTIS_SOURCE_ASSETS).parent_path() / "tests" / "traces";

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * double(v.size() - 1) + 0.5))];
}
double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }

/// One flight of a level: the figures of its steps.
struct Flight {
    double ratio = 0;                      // all the steps' time over all their b2World::Step time
    double withOwnCalls = 0;               // the same over b2World::Step and Box2D's own calls outside it
    double stepMedian = 0, stepP99 = 0;    // of the per-step ratios
    double wholeMedian = 0, wholeP99 = 0;  // microseconds a step
    double box2dMedian = 0, box2dP99 = 0;
    double sync = 0, writeBack = 0, dispatch = 0;  // shares of all the steps' time
    double callbacks = 0;                          // the game's contact callbacks, beside the steps' time
    double outside = 0;                            // of sync and write back: Box2D's own calls outside b2World::Step
    size_t steps = 0;
    bool reached = false;  // the trace ended with the level's record stored
};

std::vector<std::string> TraceLines(int level) {
    std::ifstream in(kTraces / ("level" + std::to_string(level) + ".drive"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && line != "quit") lines.push_back(line);
    return lines;
}

/// What one read of the steady clock adds to a span it bounds: the median of back-to-back reads.
/// Each part of a measured step lies between two reads, so each carries one such read.
double ClockRead() {
    using Clock = std::chrono::steady_clock;
    std::vector<double> gaps;
    for (int i = 0; i < 20001; ++i) {
        const auto a = Clock::now();
        const auto b = Clock::now();
        gaps.push_back(std::chrono::duration<double, std::nano>(b - a).count());
    }
    return Median(gaps);
}

/// Replays LEVEL's trace by a fresh game on a fresh data folder under DIR, timing the steps in flight.
Flight Fly(int level, const fs::path& dir, double read) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    ov::AppOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.assetsDir = ov::AppOptions::DefaultAssetsDir();
    std::vector<PhysicsWorld::StepCost> costs;
    Flight f;
    {
        ov::Application app(options);
        app.Start();
        PhysicsWorld* world = app.engine().Find<PhysicsWorld>();
        if (!world) return f;
        costs.reserve(8000);
        world->onStepMeasured = [&costs](const PhysicsWorld::StepCost& c) {
            // Only the flight: the player in a level that runs, not the menus or the end screens.
            const Gamemanager* gm = Gamemanager::Instance();
            if (gm && gm->gameStart && !gm->isGamePause && gm->levelGo) costs.push_back(c);
        };
        for (const std::string& line : TraceLines(level)) {
            const std::string answer = app.driver().Execute(line);
            if (answer.find("\"ok\":true") == std::string::npos)
                std::fprintf(stderr, "level %d: \"%s\" answered %s\n", level, line.c_str(), answer.c_str());
        }
        world->onStepMeasured = nullptr;
        f.reached =
            app.driver().Execute("prefs").find("\"ORVANTIS" + std::to_string(level) + "\":") != std::string::npos;
        app.engine().Shutdown();
    }
    fs::remove_all(dir, ec);
    if (costs.empty()) return f;
    std::vector<double> ratios, whole, box2d;
    double sumWhole = 0, sumBox2d = 0, sync = 0, writeBack = 0, dispatch = 0, callbacks = 0, outside = 0;
    for (PhysicsWorld::StepCost c : costs) {
        // The clock reads are the benchmark's, not the step's: one in each part, and two for
        // each call timed apart inside it.
        c.sync = std::max(0.0, c.sync - read * (1 + c.readsInside[0]));
        c.box2d = std::max(0.0, c.box2d - read * (1 + c.readsInside[1]));
        c.writeBack = std::max(0.0, c.writeBack - read * (1 + c.readsInside[2]));
        c.dispatch = std::max(0.0, c.dispatch - read * (1 + c.readsInside[3]));
        c.callbacks = std::max(0.0, c.callbacks - read * c.callbacksTimed);
        c.box2dOutside = std::max(0.0, c.box2dOutside - read * c.box2dOutsideTimed);
        // The game's callbacks are the game's work, not the physics': a bare world calls none.
        c.dispatch = std::max(0.0, c.dispatch - c.callbacks);
        c.whole = c.sync + c.box2d + c.writeBack + c.dispatch;
        callbacks += c.callbacks;
        outside += c.box2dOutside;
        if (c.box2d > 0) ratios.push_back(c.whole / c.box2d);
        whole.push_back(c.whole / 1e3);
        box2d.push_back(c.box2d / 1e3);
        sumWhole += c.whole;
        sumBox2d += c.box2d;
        sync += c.sync;
        writeBack += c.writeBack;
        dispatch += c.dispatch;
    }
    f.steps = costs.size();
    f.ratio = sumBox2d > 0 ? sumWhole / sumBox2d : 0;
    f.withOwnCalls = sumBox2d > 0 ? sumWhole / (sumBox2d + outside) : 0;
    f.stepMedian = Median(ratios);
    f.stepP99 = Quantile(ratios, 0.99);
    f.wholeMedian = Median(whole);
    f.wholeP99 = Quantile(whole, 0.99);
    f.box2dMedian = Median(box2d);
    f.box2dP99 = Quantile(box2d, 0.99);
    f.sync = sync / sumWhole;
    f.writeBack = writeBack / sumWhole;
    f.dispatch = dispatch / sumWhole;
    f.callbacks = callbacks / sumWhole;
    f.outside = outside / sumWhole;
    return f;
}

/// The median, field by field, of a level's rounds.
Flight MedianOf(const std::vector<Flight>& rounds) {
    auto field = [&](double Flight::*member) {
        std::vector<double> v;
        for (const Flight& r : rounds) v.push_back(r.*member);
        return Median(v);
    };
    Flight m;
    m.ratio = field(&Flight::ratio);
    m.withOwnCalls = field(&Flight::withOwnCalls);
    m.stepMedian = field(&Flight::stepMedian);
    m.stepP99 = field(&Flight::stepP99);
    m.wholeMedian = field(&Flight::wholeMedian);
    m.wholeP99 = field(&Flight::wholeP99);
    m.box2dMedian = field(&Flight::box2dMedian);
    m.box2dP99 = field(&Flight::box2dP99);
    m.sync = field(&Flight::sync);
    m.writeBack = field(&Flight::writeBack);
    m.dispatch = field(&Flight::dispatch);
    m.callbacks = field(&Flight::callbacks);
    m.outside = field(&Flight::outside);
    m.steps = rounds.empty() ? 0 : rounds.front().steps;
    m.reached = std::all_of(rounds.begin(), rounds.end(), [](const Flight& r) { return r.reached; });
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::atoi(a.c_str()) > 0) {
            levels.push_back(std::atoi(a.c_str()));
        } else {
            std::fprintf(stderr, "usage: physics_trace_bench [--rounds N] [LEVEL...]\n");
            return 2;
        }
    }
    if (levels.empty())
        for (int n = 1; fs::exists(kTraces / ("level" + std::to_string(n) + ".drive")); ++n) levels.push_back(n);
    if (levels.empty()) {
        std::printf("every level physics step in place: no trace under %s\n", kTraces.c_str());
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ov::Log::SetQuiet(true);
    std::string base = "/tmp/physics_trace_bench_XXXXXX";
    if (!mkdtemp(base.data())) return 1;

    std::map<int, std::vector<Flight>> flights;
    const double read = ClockRead();
    for (int r = 0; r < rounds; ++r)
        for (int level : levels) flights[level].push_back(Fly(level, fs::path(base) / std::to_string(level), read));
    std::error_code ec;
    fs::remove_all(base, ec);

    int status = 0, worst = 0;
    double worstRatio = 0, worstStep = 0;
    std::string over;
    std::vector<double> ratios;
    for (int level : levels) {
        const Flight f = MedianOf(flights[level]);
        if (!f.reached || f.steps == 0) {
            std::printf("level %d physics step in place: the trace did not reach the door\n", level);
            status = 1;
            continue;
        }
        std::printf(
            "level %d physics step in place: %.3f x b2World::Step, %.3f x it and Box2D's own calls outside it "
            "(per step: median %.3f, p99 %.2f; step "
            "%.2f us median, %.2f us p99; b2World::Step %.2f us median, %.2f us p99; %zu steps; of the "
            "step: sync %.1f %%, write back %.1f %%, contact ledger %.1f %%, of these Box2D's own calls %.1f %%; the "
            "game's callbacks besides: %.0f %%)\n",
            level, f.ratio, f.withOwnCalls, f.stepMedian, f.stepP99, f.wholeMedian, f.wholeP99, f.box2dMedian,
            f.box2dP99, f.steps, 100 * f.sync, 100 * f.writeBack, 100 * f.dispatch, 100 * f.outside, 100 * f.callbacks);
        ratios.push_back(f.ratio);
        if (f.ratio > worstRatio) worstRatio = f.ratio, worst = level;
        if (f.ratio > 1.2) over += " " + std::to_string(level);
        worstStep = std::max(worstStep, f.stepMedian);
    }
    if (!ratios.empty())
        std::printf(
            "every level physics step in place, worst: %.3f x b2World::Step (level %d); median of levels "
            "%.3f; a step's median at most %.3f; over 1.2 over the flight:%s; %d rounds, a clock read of %.1f ns "
            "taken off each part of a step\n",
            worstRatio, worst, Median(ratios), worstStep, over.empty() ? " none" : over.c_str(), rounds, read);
    return status;
}
