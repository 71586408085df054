#pragma once
// The fairness rules a made level must keep before anyone else may fly it, judged on the level as
// the creator laid it out, so that a refusal names the piece and the rule on screen. They are the
// rules the shipped levels are built to (docs/levels.md): time to read a section before its first
// hazard, the rings and the door left clear, laser gates that open long enough to pass, and a way
// through every stretch of a section's fixed walls. They come before the proof by flight; they do
// not replace it.
#include <vector>

#include "editor/MadeLevel.h"

class MadeLevelCheck {
public:
    /// Seconds of cruising between a section coming up and its first hazard.
    static constexpr float kReadingSeconds = 1.0f;
    /// How fast a player drifts through a section with no input (m/s).
    static constexpr float kCruise = 4.2f;
    /// The narrowest opening of the shipped levels (m), the least a stretch of walls may leave.
    static constexpr float kNarrowestOpening = 2.4f;
    /// Seconds a laser gate must stay off for a player to pass it.
    static constexpr float kLaserOffSeconds = 0.7f;

    /// Every broken rule, section by section, piece by piece; empty when the level keeps them all.
    static std::vector<MadeProblem> Problems(const MadeLevel& level);
};
