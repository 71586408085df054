#include "editor/MadeLevelFairness.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "core/LevelFairness.h"
#include "editor/MadeLevelCheck.h"
#include "editor/MadeLevelTemplate.h"
#include "editor/WorldDress.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"

namespace {

constexpr const char* kCheckTemplate = "Made/Check";
// The section frame's walls (ceiling, floor, right wall) are written before the pieces.
constexpr int kFrameWalls = 3;

/// The section and piece of LEVEL an object of its template stands for: the section's child it
/// is or lies under is named after its kind and its count among that kind's pieces.
void PieceOf(const ov::GameObject* object, const MadeLevel& level, int& section, int& piece) {
    section = 0, piece = -1;
    const ov::GameObject* child = object;
    while (child && child->Parent() && child->Parent()->name.rfind("Section", 0) != 0) child = child->Parent();
    if (!child || !child->Parent()) return;
    section = std::atoi(child->Parent()->name.c_str() + 7);
    if (section < 1 || section > static_cast<int>(level.sections.size())) {
        section = 0;
        return;
    }
    const MadeSection& s = level.sections[static_cast<size_t>(section - 1)];
    for (size_t i = 0, seen = 0; i < s.pieces.size(); ++i) {
        const std::string kind = MadePiece::Info(s.pieces[i].kind).name;
        if (child->name.rfind(kind, 0) != 0) continue;
        const int n =
            std::atoi(child->name.c_str() + kind.size()) - (s.pieces[i].kind == PieceKind::Wall ? kFrameWalls : 0);
        if (static_cast<int>(++seen) == n) {
            piece = static_cast<int>(i);
            return;
        }
    }
}

struct Telling {
    const char* rule;
    const char* key;
    const char* english;
};

/// What a creator reads for a fault of each rule, in words; a rule about how the game's pieces
/// are drawn keeps the fault's own text, which names the template's objects.
constexpr Telling kTellings[] = {
    {"first-sight", "EditorProblemFirstSight", "it is reached less than a second after the section comes up"},
    {"mover-cycle", "EditorProblemMoverCycle",
     "it can be touched before a whole cycle of it was seen; move it further on or make it quicker"},
    {"late-hand", "EditorProblemLateHand",
     "a player coming out of the ring before it who reacts 0.2 s late finds no way past it"},
    {"ring-exit", "EditorProblemRingExit", "it stands too close to where the ring lets the player out"},
    {"door-exit", "EditorProblemDoorExit", "it is within reach of a player aiming at the door"},
    {"in-view", "EditorProblemInView", "it kills out of sight"},
};

/// The rules, read once from the player's template.
const LevelFairness& Rules(ov::Engine& engine) {
    static const LevelFairness rules(engine.templates().AssetsDir());
    return rules;
}

}  // namespace

std::vector<MadeProblem> MadeLevelFairness::Problems(const MadeLevel& level, ov::Engine& engine) {
    MadeLevelFairness judging(level, engine);
    while (judging.Step()) {}
    return judging.problems();
}

MadeLevelFairness::MadeLevelFairness(const MadeLevel& level, ov::Engine& engine) : level_(level), engine_(engine) {}

MadeLevelFairness::~MadeLevelFairness() {
    if (ov::GameObject* holder = holder_.Get()) holder->scene().Destroy(holder);
}

bool MadeLevelFairness::Step() {
    ov::TemplateLibrary& templates = engine_.templates();
    switch (next_) {
        case Next::Own: {
            out_ = MadeLevelCheck::Problems(level_);
            own_ = out_.size();
            if (!level_.Problems().empty()) return Finish(), false;
            next_ = Next::Build;
            return true;
        }
        case Next::Build: {
            // Written again at every build: another judging may have put its own level under the name.
            std::string error;
            const WorldDress dress = WorldDress::ForWorld(level_.world, templates.AssetsDir());
            if (!templates.AddFromText(kCheckTemplate, MadeLevelTemplate::Write(level_, dress), error)) {
                ov::Log::Warning("made level check: the level's template does not load: " + error);
                out_.push_back(MadeProblem::Worded(0, -1, "template", "EditorProblemTemplate",
                                                   "The level cannot be built: {error}", {{"error", error}}));
                return Finish(), false;
            }
            ov::Scene& scene = engine_.scene();
            ov::GameObject* holder = scene.CreateObject("MadeLevelCheck");
            holder->SetActive(false);
            holder_ = holder;
            built_ = templates.Instantiate(kCheckTemplate, scene, holder);
            if (!built_.Get()) {
                out_.push_back(
                    MadeProblem::Worded(0, -1, "template", "EditorProblemNotBuilt", "The level cannot be built"));
                return Finish(), false;
            }
            rings_ = LevelFairness::Rings(*built_.Get());
            next_ = resume_;
            return true;
        }
        case Next::Rules:
        case Next::LateHand: {
            ov::GameObject* built = built_.Get();
            if (!built) {
                // The built level went from under the judging (with the scene it stood in): it is
                // built again, and the judging goes on where it was.
                holder_.Reset();
                resume_ = next_;
                next_ = Next::Build;
                return true;
            }
            if (next_ == Next::Rules) {
                Take(Rules(engine_).FaultsBeforeLateHand(*built));
                next_ = Next::LateHand;
            } else {
                // One height out of one ring a step; a ring's first fault is enough.
                const std::vector<FairnessFault> faults = Rules(engine_).LateHand(*built, ring_, height_);
                Take(faults);
                if (!faults.empty() || ++height_ >= LevelFairness::kLateHandHeights) ++ring_, height_ = 0;
            }
            if (next_ == Next::LateHand && ring_ >= rings_) return Finish(), false;
            return true;
        }
        case Next::Done:
            break;
    }
    return false;
}

float MadeLevelFairness::Progress() const {
    if (next_ == Next::Done) return 1;
    // Before the level is built, its rings are its sections' (a ring each, the last is the door).
    const int rings = next_ == Next::Own || next_ == Next::Build ? static_cast<int>(level_.sections.size()) : rings_;
    const int heights = LevelFairness::kLateHandHeights;
    const int done = next_ == Next::Own     ? 0
                     : next_ == Next::Build ? 1
                     : next_ == Next::Rules ? 2
                                            : 3 + ring_ * heights + height_;
    return static_cast<float>(done) / static_cast<float>(3 + rings * heights);
}

void MadeLevelFairness::Finish() {
    if (ov::GameObject* holder = holder_.Get()) holder->scene().Destroy(holder);
    holder_.Reset();
    built_.Reset();
    next_ = Next::Done;
}

void MadeLevelFairness::Take(const std::vector<FairnessFault>& faults) {
    for (const FairnessFault& f : faults) {
        int section = 0, piece = -1;
        PieceOf(f.object, level_, section, piece);
        // A piece the editor's own rules refuse already is told once: the first rule it breaks.
        if (piece >= 0 && std::any_of(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(own_),
                                      [&](const MadeProblem& q) { return q.section == section && q.piece == piece; }))
            continue;
        const Telling* telling = std::find_if(std::begin(kTellings), std::end(kTellings),
                                              [&f](const Telling& t) { return f.rule == t.rule; });
        MadeProblem::Args args;
        if (piece >= 0)
            args.push_back(
                {"piece", MadePiece::Info(
                              level_.sections[static_cast<size_t>(section - 1)].pieces[static_cast<size_t>(piece)].kind)
                              .name});
        // A fault in the template's own words has no phrase: it reads in English everywhere.
        const bool told = telling != std::end(kTellings);
        out_.push_back(MadeProblem::Worded(section, piece, f.rule, told ? telling->key : "",
                                           told ? telling->english : f.message, std::move(args)));
    }
}
