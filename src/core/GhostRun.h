#pragma once
// One recorded run of a level, as the ghost replays it: the player's pose after every physics
// step of the run, the run's time at each checkpoint passed (the splits) and its final time. It
// is stored as text with the records; text that does not read back gives no ghost.
#include <optional>
#include <string>
#include <vector>

#include "base/Math.h"

class GhostRun {
public:
    struct Pose {
        ov::Vec2 position;
        float rotation = 0;  // degrees
    };

    /// A run longer than an hour of steps, or of more sections than any level has, is no run of
    /// this game: damaged text, refused; and so is text longer than such a run's.
    static constexpr size_t kMaxPoses = 50 * 3600;
    static constexpr size_t kMaxSplits = 256;
    static constexpr size_t kMaxTextBytes = 32 + kMaxSplits * 12 + kMaxPoses * 24;

    /// Poses after steps 1, 2, ... of the run.
    std::vector<Pose> poses;
    /// Run time in ticks when each section was left, section 1 first; the door last.
    std::vector<int> splits;
    /// The run's final time in ticks.
    int ticks = 0;

    /// The text form: exact (floats by their bits), so a replay is the recorded run itself.
    std::string Encode() const;
    /// Reads Encode's text; nothing for text that is damaged, truncated or of another version.
    static std::optional<GhostRun> Decode(const std::string& text);
};
