#pragma once
// The inputs of one run, as a leaderboard service replays them: whether thrust was on at each
// fixed step (0.02 s) from the start of the run to the door. The text form counts runs of equal
// steps, "h" for thrust held and "r" for released: "r3 h25 r40 h6". docs/leaderboards.md gives
// its mapping to the driver's hold, release and frames lines.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RunTrace {
public:
    /// One entry a fixed step of the run: 1 when thrust applied in it.
    std::vector<uint8_t> steps;

    std::string Encode() const;
    /// Reads Encode's text. Nothing, with ERROR saying why, for text of any other shape or for
    /// more than MAXSTEPS steps (checked before anything that long is built).
    static std::optional<RunTrace> Decode(std::string_view text, size_t maxSteps, std::string* error);
};
