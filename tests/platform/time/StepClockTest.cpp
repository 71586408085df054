// The fixed steps fall on the same frames after any length of play as they did from the start,
// for the frame lengths a game runs at; and a frame too long for the step budget drops the rest.
#include "time/StepClock.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "time/Time.h"

namespace ov {
namespace {

/// The steps each of FRAMES frames of DT runs.
std::vector<int> Pattern(StepClock& clock, float dt, int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) out.push_back(clock.AddFrame(dt, Time::kMaxFixedStepsPerFrame));
    return out;
}

TEST(StepClock, StepsFallOnTheSameFramesAfterAWeekAsAtTheStart) {
    struct Case {
        const char* name;
        float dt;
        int cycle;  // frames after which frames and steps meet again
    };
    const Case cases[] = {
        {"120 a second", 1.0f / 120.0f, 12},
        {"60 a second", 1.0f / 60.0f, 6},
        {"144 a second", 1.0f / 144.0f, 72},
        {"50 a second", 1.0f / 50.0f, 1},
        {"16 ms", 0.016f, 5},
        {"30 a second", 1.0f / 30.0f, 3},
    };
    for (const Case& c : cases) {
        StepClock clock(Time::kFixedDelta);
        const std::vector<int> start = Pattern(clock, c.dt, c.cycle);
        // A week of frames, a whole number of cycles.
        const long long frames = 7LL * 86400 * static_cast<long long>(1.0 / c.dt + 0.5) / c.cycle * c.cycle;
        for (long long i = c.cycle; i < frames; ++i) clock.AddFrame(c.dt, Time::kMaxFixedStepsPerFrame);
        EXPECT_EQ(clock.Fraction(), 0.0) << c.name << ": the cycle ends exactly on a step";
        EXPECT_EQ(Pattern(clock, c.dt, c.cycle), start) << c.name;
        int inCycle = 0;
        for (int s : start) inCycle += s;
        EXPECT_EQ(clock.Steps(), static_cast<uint64_t>((frames / c.cycle + 1) * inCycle)) << c.name;
    }
}

TEST(StepClock, AFrameTooLongForTheBudgetDropsTheRestAndOddTimesAreCountedToTheUnit) {
    struct Case {
        const char* name;
        double first, then;
        int firstSteps, thenSteps;
    } cases[] = {
        {"a second", 1.0, 0.02, 8, 1},  // 50 steps due, 8 run, the rest of a step kept
        {"half a step beyond the budget", 0.17, 0.01, 8, 1},
        {"nothing", 0.0, 0.02, 0, 1},
        {"a negative time", -5.0, 0.02, 0, 1},
        {"not a number", std::nan(""), 0.02, 0, 1},
        {"a year", 365.0 * 86400, 0.02, 8, 1},
    };
    for (const Case& c : cases) {
        StepClock clock(Time::kFixedDelta);
        EXPECT_EQ(clock.AddFrame(c.first, Time::kMaxFixedStepsPerFrame), c.firstSteps) << c.name;
        EXPECT_GE(clock.Fraction(), 0.0) << c.name;
        EXPECT_LT(clock.Fraction(), 1.0) << c.name;
        EXPECT_EQ(clock.AddFrame(c.then, Time::kMaxFixedStepsPerFrame), c.thenSteps) << c.name;
    }
    EXPECT_EQ(StepClock::Units(1.0 / 120), 600000);
    EXPECT_EQ(StepClock::Units(1.0f / 120.0f), 600000) << "the float of 1/120 stands for 1/120";
    EXPECT_EQ(StepClock::Units(0.02f), 1440000);
}

}  // namespace
}  // namespace ov
