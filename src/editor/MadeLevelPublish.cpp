/*
 * Takes a level through three gates in turn, a slice per Tick: the rules, the search for a way,
 * then the creator's own flight. While the stage is Solving, exactly one of rules_ and solver_
 * exists, and Tick and Progress tell the phase by which one it is. A gate that fails ends in
 * Refuse; passing all three records the publication in the preferences before the leaderboard
 * service is asked. Start must come first, and again for another attempt.
 */
#include "editor/MadeLevelPublish.h"

#include <cstdio>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/LeaderboardManager.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelFairness.h"
#include "editor/MadeLevelProofs.h"
#include "editor/MadeLevelSolver.h"
#include "engine/Engine.h"

namespace {

// The share of the bar the rules fill before the search: about their part of the time (a tenth or
// less of a search's frames, a frame a ring).
constexpr float kRulesShare = 0.1f;

std::string Metres(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

MadeProblem MadeLevelPublish::NoWay(const MadeLevel& level, const MadeLevelSolver& solver) {
    const MadeLevelSolver::Furthest f = solver.furthest();
    MadeProblem::Args args = {{"section", std::to_string(f.section)}, {"x", Metres(f.x)}};
    // Piece -1 means the frame, which has no name to look up and gets the second wording.
    if (f.piece >= 0 && f.section >= 1 && f.section <= static_cast<int>(level.sections.size())) {
        args.push_back(
            {"against",
             MadePiece::Info(
                 level.sections[static_cast<size_t>(f.section - 1)].pieces[static_cast<size_t>(f.piece)].kind)
                 .name});
        return MadeProblem::Worded(
            f.section, f.piece, "no-way", "EditorProblemNoWayPiece",
            "The solver found no way to the door: the furthest try ended in section {section} at "
            "{x} m across, against the {against}",
            std::move(args));
    }
    return MadeProblem::Worded(
        f.section, f.piece, "no-way", "EditorProblemNoWayFrame",
        "The solver found no way to the door: the furthest try ended in section {section} at {x} "
        "m across, against the section's frame",
        std::move(args));
}

// Defined here because the header only declares the rules and solver types, and unique_ptr needs
// them complete to delete them.
MadeLevelPublish::MadeLevelPublish() = default;
MadeLevelPublish::~MadeLevelPublish() = default;

void MadeLevelPublish::Start(const MadeLevel& level, int id, ov::Engine& engine) {
    Cancel();
    level_ = level;
    id_ = id;
    code_ = MadeLevelCode::Encode(level);
    refusal_.reset();
    serviceRefusal_.clear();
    way_.clear();
    // Judged on the copy, so later edits by the caller reach neither the run nor code_.
    rules_ = std::make_unique<MadeLevelFairness>(level_, engine);
    stage_ = Stage::Solving;
}

bool MadeLevelPublish::Tick(ov::Engine& engine, int work) {
    if (stage_ != Stage::Solving) return false;
    if (rules_) {
        // Problems only ever come after those found already: the first one found is the refusal.
        if (rules_->Step() && rules_->problems().empty()) return true;
        // Copied out, since the reset destroys the rules that hold them.
        const std::vector<MadeProblem> problems = rules_->problems();
        rules_.reset();
        if (!problems.empty()) {
            Refuse(problems.front());
            return false;
        }
        solver_ = std::make_unique<MadeLevelSolver>(level_);
        return true;
    }
    if (solver_->Run(work)) return true;
    if (solver_->state() != MadeLevelSolver::State::Found) {
        // NoWay reads the solver before Refuse destroys it.
        Refuse(NoWay(level_, *solver_));
        return false;
    }
    way_ = solver_->DriverLines();
    solver_.reset();
    MadeLevelProofs proofs(engine.prefs());
    // The flight must have been kept with this very code; id 0 was never stored, so it has none.
    // way_ is already filled here and stays so after this refusal, until the next Start.
    if (id_ == 0 || !proofs.Flown(id_, code_)) {
        Refuse(MadeProblem::Worded(0, -1, "not-flown", "EditorProblemNotFlown",
                                   "Fly the level to its door yourself first: a test flight from the first section"));
        return false;
    }
    proofs.MarkPublished(id_, code_, way_);
    stage_ = Stage::Published;
    // Where the leaderboard service is reached, it gets the level too (and judges it again).
    Gamemanager* gm = Gamemanager::Instance();
    // The level is already published on this side, so a refusal by the service is only noted and
    // does not undo it.
    if (LeaderboardManager* board = gm ? gm->LeaderboardManagerComp.Get() : nullptr)
        serviceRefusal_ = board->Shared().Publish(GameDefine::MadeLevelBase + id_, code_).value_or("");
    return false;
}

void MadeLevelPublish::Cancel() {
    rules_.reset();
    solver_.reset();
    stage_ = Stage::Idle;
    refusal_.reset();
}

float MadeLevelPublish::Progress() const {
    // Rules half done show 0.05, a search half done 0.1 + 0.9 * 0.5 = 0.55. A refusal shows 1,
    // like a publication.
    if (stage_ == Stage::Solving)
        return rules_ ? kRulesShare * rules_->Progress() : kRulesShare + (1 - kRulesShare) * solver_->Progress();
    return stage_ == Stage::Idle ? 0.0f : 1.0f;
}

void MadeLevelPublish::Refuse(MadeProblem why) {
    rules_.reset();
    solver_.reset();
    refusal_ = std::move(why);
    stage_ = Stage::Refused;
}
