#pragma once
// When the fixed steps fall among the frames, counted in whole units of time rather than summed in
// floats. A frame of 1/120 s is the float 0.0083333338 and a step of 0.02 s the float
// 0.0199999996: summed as they are, twelve frames come 7.45e-9 s longer than five steps, and over
// hours of play in one process that gap grows until the steps fall on other frames than at the
// start (after about 6 hours the first moves, after 12 a second): a recorded flight no longer
// flies the same. Counted in units of 1/72,000,000 s, in which 1/120, 1/60, 1/50, 1/144 and every
// whole millisecond are exact, twelve frames are exactly five steps for as long as the program
// runs, and the steps fall on the same frames as those sums gave from a fresh start.
#include <cstdint>

namespace ov {

class StepClock {
public:
    static constexpr int64_t kUnitsPerSecond = 72000000;

    /// SECONDS in whole units, rounded: a float frame time comes out as the exact time it stands
    /// for. Negative and not-a-number give 0; more than a day is a day.
    static int64_t Units(double seconds);

    explicit StepClock(double stepSeconds) : step_(Units(stepSeconds) > 0 ? Units(stepSeconds) : 1) {}

    /// Adds a frame of SECONDS; the answer is the number of steps due, at most MAXSTEPS (a frame
    /// too long for that many drops the rest of its time rather than spiralling).
    int AddFrame(double seconds, int maxSteps);
    /// How far the time not yet stepped goes into the next step, 0 to 1.
    double Fraction() const { return double(pending_) / double(step_); }
    /// Steps counted since the start.
    uint64_t Steps() const { return steps_; }

private:
    int64_t step_;
    int64_t pending_ = 0;
    uint64_t steps_ = 0;
};

}  // namespace ov
