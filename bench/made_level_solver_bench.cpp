// The made level solver's cost: one slice of its default work (what the editor spends of a frame
// while it proves a level) and a whole search of a three-section level with movers.
#include <benchmark/benchmark.h>

#include "editor/MadeLevel.h"
#include "editor/MadeLevelSolver.h"

namespace {

// Builds one fixed three-section level and times the solver on it in two ways. BM_SolverSlice
// times single Run calls on a solver that lives across iterations, while BM_SolverWholeLevel
// constructs a solver and calls Run until it returns false, all inside the timed region. Both take
// their level from Movers, so the two figures describe the same search.
MadeLevel Movers() {
    MadeLevel level = MadeLevel::New(3);
    level.sections.resize(3);
    auto add = [&level](int section, PieceKind kind, ov::Vec2 at, std::vector<std::pair<const char*, float>> settings,
                        std::vector<ov::Vec2> points = {}) {
        MadePiece p = MadePiece::Make(kind, at);
        for (auto [name, v] : settings) p.SetSetting(name, v);
        // With no points given, the piece keeps whatever MadePiece::Make set up.
        if (!points.empty()) p.points = points;
        // Section numbers start at 1 here, so add(3, ...) fills sections[2]; the resize above must
        // come first.
        level.sections[static_cast<size_t>(section - 1)].pieces.push_back(p);
    };
    add(1, PieceKind::RotatingBar, {3, -0.5f}, {{"length", 3}});
    add(1, PieceKind::Saw, {7, -1}, {{"speed", 3}}, {{0, -2}, {0, 2}});
    add(2, PieceKind::LaserGate, {0, -0.8f}, {{"length", 7.8f}, {"period", 2}, {"on", 1}, {"phase", 1}});
    add(2, PieceKind::Pendulum, {5, 3.1f}, {{"length", 4}});
    add(3, PieceKind::Crusher, {2, -0.8f}, {{"gap", 1.6f}, {"period", 2.4f}});
    add(3, PieceKind::SweepLaser, {6, 3.1f}, {{"centre", -90}, {"length", 4}});
    level.sections[2].ringY = -1;
    return level;
}

void BM_SolverSlice(benchmark::State& state) {
    const MadeLevel level = Movers();
    auto solver = std::make_unique<MadeLevelSolver>(level);
    for (auto _ : state) {
        // A false return means the search has ended. The replacement solver is built with the
        // clock paused, so only Run calls are timed.
        if (!solver->Run()) {
            state.PauseTiming();
            solver = std::make_unique<MadeLevelSolver>(level);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SolverSlice)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SolverWholeLevel(benchmark::State& state) {
    const MadeLevel level = Movers();
    int slices = 0;
    for (auto _ : state) {
        MadeLevelSolver solver(level);
        // Reset for each search, so the counter reports the last one. The final Run, which returns
        // false, is not counted.
        slices = 0;
        while (solver.Run()) ++slices;
        benchmark::DoNotOptimize(solver.state());
    }
    state.counters["slices"] = slices;
}
BENCHMARK(BM_SolverWholeLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
