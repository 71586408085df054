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

}  // namespace

std::vector<MadeProblem> MadeLevelFairness::Problems(const MadeLevel& level, ov::Engine& engine) {
    std::vector<MadeProblem> out = MadeLevelCheck::Problems(level);
    if (!level.Problems().empty()) return out;
    ov::TemplateLibrary& templates = engine.templates();
    std::string error;
    const WorldDress dress = WorldDress::ForWorld(level.world, templates.AssetsDir());
    if (!templates.AddFromText(kCheckTemplate, MadeLevelTemplate::Write(level, dress), error)) {
        ov::Log::Warning("made level check: the level's template does not load: " + error);
        out.push_back(MadeProblem::Worded(0, -1, "template", "EditorProblemTemplate",
                                          "The level cannot be built: {error}", {{"error", error}}));
        return out;
    }
    ov::Scene& scene = engine.scene();
    ov::GameObject* holder = scene.CreateObject("MadeLevelCheck");
    holder->SetActive(false);
    ov::GameObject* built = templates.Instantiate(kCheckTemplate, scene, holder);
    if (!built) {
        scene.Destroy(holder);
        out.push_back(MadeProblem::Worded(0, -1, "template", "EditorProblemNotBuilt", "The level cannot be built"));
        return out;
    }
    static const LevelFairness rules(templates.AssetsDir());
    const size_t own = out.size();
    for (const FairnessFault& f : rules.Faults(*built)) {
        int section = 0, piece = -1;
        PieceOf(f.object, level, section, piece);
        // A piece the editor's own rules refuse already is told once: the first rule it breaks.
        if (piece >= 0 && std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(own),
                                      [&](const MadeProblem& q) { return q.section == section && q.piece == piece; }))
            continue;
        const Telling* telling = std::find_if(std::begin(kTellings), std::end(kTellings),
                                              [&f](const Telling& t) { return f.rule == t.rule; });
        MadeProblem::Args args;
        if (piece >= 0)
            args.push_back(
                {"piece", MadePiece::Info(
                              level.sections[static_cast<size_t>(section - 1)].pieces[static_cast<size_t>(piece)].kind)
                              .name});
        // A fault in the template's own words has no phrase: it reads in English everywhere.
        const bool told = telling != std::end(kTellings);
        out.push_back(MadeProblem::Worded(section, piece, f.rule, told ? telling->key : "",
                                          told ? telling->english : f.message, std::move(args)));
    }
    scene.Destroy(holder);
    return out;
}
