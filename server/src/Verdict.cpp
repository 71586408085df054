/*
 * Compares a replay with the claim and returns the first difference as a sentence, or nothing when
 * they agree. The door comes first, then the trace's length, the shield and the time, so each
 * message can rely on the earlier checks.
 */
#include "Verdict.h"

#include "core/OVUtility.h"

namespace board {

std::optional<std::string> Verdict::Refusal(const Claim& claim, const ReplayResult& replay) {
    const std::string at = OVUtility::FormatTime(replay.ticks);
    if (!replay.reachedDoor) {
        // Stopping at step 300 of 500 without the door means the flight was cut short.
        if (replay.stepsFlown < claim.steps)
            return "the replay hit an obstacle at " + at +
                   (claim.shield ? std::string() : std::string(" (the run declared no shield)"));
        return "the replay did not reach the door";
    }
    if (replay.stepsFlown < claim.steps) return "the replay reached the door at " + at + " before the trace ended";
    if (replay.stepsFlown > claim.steps) return "the replay reached the door only after the trace ended";
    if (replay.shieldUsed != claim.shield)
        return claim.shield ? "the replay flew without the declared shield" : "the replay used a shield the run did not declare";
    if (replay.ticks != claim.ticks)
        return "the replay reached the door at " + at + ", not at the claimed " + OVUtility::FormatTime(claim.ticks);
    return std::nullopt;
}

}  // namespace board
