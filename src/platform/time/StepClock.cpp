/*
 * Turns frame times into whole units and counts the fixed steps they make due.
 */
#include "time/StepClock.h"

#include <cmath>

namespace ov {

int64_t StepClock::Units(double seconds) {
    if (!(seconds > 0)) return 0;
    constexpr double kDay = 86400;
    return std::llround(std::fmin(seconds, kDay) * double(kUnitsPerSecond));
}

int StepClock::AddFrame(double seconds, int maxSteps) {
    pending_ += Units(seconds);
    int64_t due = pending_ / step_;
    if (due > maxSteps) {
        due = maxSteps;
        // Drops the whole steps beyond the cap but keeps the partial one, so pending_ stays below
        // step_.
        pending_ %= step_;
    } else {
        pending_ -= due * step_;
    }
    steps_ += uint64_t(due);
    return int(due);
}

}  // namespace ov
