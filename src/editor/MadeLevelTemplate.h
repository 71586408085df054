#pragma once
// Writes a made level as a level template, in the very form the shipped levels take (the same
// shared obstacle templates, overridden the same way, docs/levels.md), so that it loads, plays,
// replays and is checked exactly as they are.
#include <string>
#include <utility>
#include <vector>

#include "editor/MadeLevel.h"
#include "editor/WorldDress.h"

class MadeLevelTemplate {
public:
    /// Section layout shared with the shipped levels' builder.
    static constexpr float kSectionWidth = 23.0f;
    static constexpr float kCameraY = 0.54f;
    static constexpr float kRingX = 11.0f;
    static constexpr float kDoorX = 9.4f;
    static constexpr float kExitX = -10.0f;
    /// Where a player coming through a portal is, the ring's push past it (PlayerController).
    static constexpr float kEntryX = -9.5f;

    /// The template JSON of LEVEL (which must have no problems) dressed as DRESS says; from
    /// section FROM on, the player starting there as the section before would leave them.
    static std::string Write(const MadeLevel& level, const WorldDress& dress, int from = 1);
    /// The outline of a row of COUNT spikes, bottom centre at the origin (its collider's points).
    static std::vector<std::pair<double, double>> SpikeOutline(int count);
    /// A debris lump's outline round its middle: seven corners jittered by where it stands.
    static std::vector<std::pair<double, double>> LumpOutline(const MadePiece& p);
};
