#pragma once
// Publishing a made level: only what is proven goes out. Every fairness rule must hold (the
// editor's own and the shipped levels', MadeLevelFairness), the solver must find a way from the
// tap to the door, and the creator must have flown the level as it stands to the door. The rules
// are judged a step a frame and the search then runs a slice a frame, so the editor keeps drawing
// and shows its progress; the verdict is only read off. A refusal says what is missing and, where
// it is a piece, which one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/MadeLevel.h"

namespace ov {
class Engine;
}
class MadeLevelFairness;
class MadeLevelSolver;

class MadeLevelPublish {
public:
    enum class Stage { Idle, Solving, Published, Refused };  // Solving: the rules, then the search

    MadeLevelPublish();
    ~MadeLevelPublish();
    MadeLevelPublish(const MadeLevelPublish&) = delete;
    MadeLevelPublish& operator=(const MadeLevelPublish&) = delete;

    /// Begins publishing LEVEL, stored under ID (0 when it never was), judged in ENGINE.
    void Start(const MadeLevel& level, int id, ov::Engine& engine);
    /// Judges on for one step of the rules, or searches on for one slice of WORK once they hold;
    /// once the search is over the level is published (and marked so in ENGINE's preferences) or
    /// refused. False when nothing is left to do.
    bool Tick(ov::Engine& engine, int work);
    /// Drops a publication under way (the level changed under it) or what came of the last one.
    void Cancel();

    Stage stage() const { return stage_; }
    /// The share of the work done, 0 to 1: the rules are the first tenth of it.
    float Progress() const;
    /// What keeps the level from being published: a fairness rule (with its piece), "no-way"
    /// (where the furthest try ended, and the piece that stopped it) or "not-flown".
    const std::optional<MadeProblem>& refusal() const { return refusal_; }
    /// The solver's way through the published level, as driver lines.
    const std::vector<std::string>& way() const { return way_; }
    /// Once published, the phrase key of why the leaderboard service could not be sent it
    /// (SharedLevels::Publish: no service, not taking part, ...); empty when it was.
    const std::string& serviceRefusal() const { return serviceRefusal_; }
    /// The refusal of LEVEL when SOLVER, run to its end, found no way: where the furthest try
    /// ended and what stopped it (the leaderboard service words its refusals the same way).
    static MadeProblem NoWay(const MadeLevel& level, const MadeLevelSolver& solver);
    /// The level being published (or last published or refused), and its share code.
    const MadeLevel& level() const { return level_; }
    const std::string& code() const { return code_; }

private:
    void Refuse(MadeProblem why);

    Stage stage_ = Stage::Idle;
    MadeLevel level_;
    int id_ = 0;
    std::string code_;
    std::unique_ptr<MadeLevelFairness> rules_;
    std::unique_ptr<MadeLevelSolver> solver_;
    std::optional<MadeProblem> refusal_;
    std::vector<std::string> way_;
    std::string serviceRefusal_;
};
