#pragma once
// A made level as its creator publishes it, read from the request body and checked before
// anything is stored: the share code read back (damage, another version, a huge or impossible
// level are refused by the code's own reader), the fairness rules the editor checked, and the
// creator's flight to the door (its time and the thrust of its steps) that a verifier replays.
#include <optional>
#include <string>

#include "core/RunTrace.h"
#include "editor/MadeLevel.h"

namespace board {

struct Publication {
    std::string clientId;  // the installation's own id of this request (as a run's)
    MadeLevel level;
    std::string code;      // the level's code as the service writes it: one text for one level
    int ticks = 0;         // the creator's flight: the run timer at the door
    RunTrace trace;        // ... and its steps' thrust
    std::string traceText;
    std::string name;      // the creator's display name

    /// Reads BODY (JSON): nothing, with ERROR the reason a creator reads, for anything that is
    /// not a publishable level with a flight of it.
    static std::optional<Publication> Parse(const std::string& body, std::string& error);
    /// The first of the editor's fairness rules LEVEL breaks (MadeLevelCheck: the ones an API
    /// process judges without a game), as Describe words it.
    static std::optional<std::string> BrokenRule(const MadeLevel& level);
    /// PROBLEM as a refusal: the rule, the section and the piece, and what is wrong.
    static std::string Describe(const MadeProblem& problem);
    /// The longest time a flight of a level of SECTIONS may claim, in ticks.
    static long long MaxTicks(int sections);
};

}  // namespace board
