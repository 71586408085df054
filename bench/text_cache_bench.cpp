// What labels cost: an unchanged label (one hash lookup), a changing score with and without an
// outline, a mixed-script label, a best-fit paragraph whose last word changes.
#include <benchmark/benchmark.h>

#include <string>

#include "text/TextCache.h"

namespace {

// Built on the first call and shared by the benchmarks below, so what one run leaves in the cache
// is still there for the next.
ov::TextCache& Cache() {
    static ov::TextCache cache;
    return cache;
}

void UnchangedLabel(benchmark::State& state) {
    ov::TextStyle style;
    const std::string text = "Level 12";
    // Renders once before timing starts, so the timed calls all repeat a text, style and box
    // already asked for.
    Cache().Render(text, style, 300, 80);
    for (auto _ : state) benchmark::DoNotOptimize(Cache().Render(text, style, 300, 80));
}
BENCHMARK(UnchangedLabel);

void ChangingScore(benchmark::State& state) {
    ov::TextStyle style;
    style.outline = state.range(0) != 0;
    int score = 0;
    // The counter goes up before use, giving "Score 1", "Score 2" and so on: no text repeats
    // within a run. Building the string is timed too.
    for (auto _ : state) benchmark::DoNotOptimize(Cache().Render("Score " + std::to_string(++score), style, 300, 80));
}
BENCHMARK(ChangingScore)->Arg(0)->Arg(1)->ArgName("outline")->Unit(benchmark::kMicrosecond);

void MixedScriptLabel(benchmark::State& state) {
    ov::TextStyle style;
    int n = 0;
    for (auto _ : state) {
        // Arabic before the number and Japanese after it put right-to-left and left-to-right text
        // in one label.
        benchmark::DoNotOptimize(Cache().Render("المستوى " + std::to_string(++n) + " ステージ", style, 400, 80));
    }
}
BENCHMARK(MixedScriptLabel)->Unit(benchmark::kMicrosecond);

void BestFitParagraph(benchmark::State& state) {
    ov::TextStyle style;
    style.overflow = ov::TextOverflow::BestFit;
    style.size = 48;
    int n = 0;
    for (auto _ : state) {
        const std::string text = "Hold to climb, release to fall. Reach the door to finish level " + std::to_string(++n);
        benchmark::DoNotOptimize(Cache().Render(text, style, 400, 120));
    }
}
BENCHMARK(BestFitParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
