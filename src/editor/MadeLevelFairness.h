#pragma once
// The shipped levels' fairness rules (LevelFairness) held to a made level: the level is written
// as its template, built out of play (under an inactive holder, so nothing of it moves or
// collides), judged as the fifty are, and each fault is put back on the piece it comes from, so
// the editor can point at it. The editor's own rules (MadeLevelCheck) come first.
#include <vector>

#include "editor/MadeLevel.h"

namespace ov {
class Engine;
}

class MadeLevelFairness {
public:
    /// MadeLevelCheck's problems and then every fault of the shipped levels' rules, each with its
    /// section and piece (-1 when it is the ring, the door or the frame), the rule's name and the
    /// fault. The level is built in ENGINE's scene and gone again when this returns.
    static std::vector<MadeProblem> Problems(const MadeLevel& level, ov::Engine& engine);
};
