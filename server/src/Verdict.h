#pragma once
// Whether a replayed run is the run that was claimed: the door reached, at the claimed tick,
// with the claimed shield, the whole trace flown and nothing after it. Otherwise the reason, in
// words a player can read.
#include <optional>
#include <string>

#include "Replayer.h"

namespace board {

struct Claim {
    int ticks = 0;
    bool shield = false;
    size_t steps = 0;  // steps in the submitted trace
};

class Verdict {
public:
    /// Nothing when REPLAY confirms CLAIM; otherwise why not.
    static std::optional<std::string> Refusal(const Claim& claim, const ReplayResult& replay);
};

}  // namespace board
