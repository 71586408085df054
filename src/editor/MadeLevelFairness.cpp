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

/// What a creator reads for a fault of RULE: the rule in words (the fault's own text, which
/// names the template's objects, when the rule is about how the game's pieces are drawn).
std::string Telling(const std::string& rule, const std::string& fault) {
    if (rule == "first-sight") return "it is reached less than a second after the section comes up";
    if (rule == "mover-cycle")
        return "it can be touched before a whole cycle of it was seen; move it further on or make it quicker";
    if (rule == "late-hand")
        return "a player coming out of the ring before it who reacts 0.2 s late finds no way past it";
    if (rule == "ring-exit") return "it stands too close to where the ring lets the player out";
    if (rule == "door-exit") return "it is within reach of a player aiming at the door";
    if (rule == "in-view") return "it kills out of sight";
    return fault;
}

}  // namespace

std::vector<MadeProblem> MadeLevelFairness::Problems(const MadeLevel& level, ov::Engine& engine) {
    std::vector<MadeProblem> out = MadeLevelCheck::Problems(level);
    if (!level.Problems().empty()) return out;
    ov::TemplateLibrary& templates = engine.templates();
    std::string error;
    const WorldDress dress = WorldDress::ForWorld(level.world, templates.AssetsDir());
    if (!templates.AddFromText(kCheckTemplate, MadeLevelTemplate::Write(level, dress), error)) {
        ov::Log::Warning("made level check: the level's template does not load: " + error);
        out.push_back({0, -1, "template", "The level cannot be built: " + error});
        return out;
    }
    ov::Scene& scene = engine.scene();
    ov::GameObject* holder = scene.CreateObject("MadeLevelCheck");
    holder->SetActive(false);
    ov::GameObject* built = templates.Instantiate(kCheckTemplate, scene, holder);
    if (!built) {
        scene.Destroy(holder);
        out.push_back({0, -1, "template", "The level cannot be built"});
        return out;
    }
    static const LevelFairness rules(templates.AssetsDir());
    const size_t own = out.size();
    for (const FairnessFault& f : rules.Faults(*built)) {
        MadeProblem p;
        PieceOf(f.object, level, p.section, p.piece);
        // A piece the editor's own rules refuse already is told once: the first rule it breaks.
        if (p.piece >= 0 &&
            std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(own),
                        [&p](const MadeProblem& q) { return q.section == p.section && q.piece == p.piece; }))
            continue;
        p.rule = f.rule;
        const std::string told = Telling(f.rule, f.message);
        p.message =
            p.piece >= 0
                ? MadePiece::Info(
                      level.sections[static_cast<size_t>(p.section - 1)].pieces[static_cast<size_t>(p.piece)].kind)
                          .name +
                      (": " + told)
                : told;
        out.push_back(std::move(p));
    }
    scene.Destroy(holder);
    return out;
}
