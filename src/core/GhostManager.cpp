#include "core/GhostManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Engine.h"
#include "base/Log.h"
#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/LeaderboardManager.h"
#include "data/Prefs.h"
#include "render/SpriteRenderer.h"
#include "scene/Scene.h"
#include "time/Time.h"
#include "templates/TypeRegistry.h"

namespace {

ov::Prefs& Store() { return ov::Engine::Get().prefs(); }

GhostRun::Pose PoseOf(const ov::GameObject& o) { return {o.Position().xy(), o.WorldRotation()}; }

}  // namespace

// The flag is stored inverted, so a store without the key reads 0 and ghosts are on by default.
bool GhostManager::GhostsOn() { return Store().GetInt(kGhostsOffKey, 0) != 1; }

void GhostManager::SetGhostsOn(bool on) { Store().SetInt(kGhostsOffKey, on ? 0 : 1); }

std::optional<GhostRun> GhostManager::LoadGhost(int level) {
    const std::string key = kGhostKey + std::to_string(level);
    const std::string text = Store().GetString(key, "", GhostRun::kMaxTextBytes);
    if (text.empty()) return std::nullopt;
    std::optional<GhostRun> run = GhostRun::Decode(text);
    // Read at the start of every run and again at its finish: the same damaged row is said once.
    if (!run && reportedDamaged_.insert(key + '\n' + std::to_string(std::hash<std::string>{}(text))).second)
        ov::Log::Info("ghost of level " + std::to_string(level) + " cannot be read; the level has no ghost");
    return run;
}

// A pause stops the pose count, and since the ghost is placed by that count it waits as well.
bool GhostManager::Running() const {
    const Gamemanager* gm = Gamemanager::Instance();
    return recording_ && gm && gm->gameStart && !gm->isGamePause;
}

void GhostManager::BeginRun(int level) {
    EndRun();
    level_ = level;
    recording_ = true;
    Gamemanager* gm = Gamemanager::Instance();
    // A leaderboard run chosen to race comes first, whether or not the player's own ghost shows.
    const LeaderboardManager* board = gm ? gm->LeaderboardManagerComp.Get() : nullptr;
    if (const GhostRun* race = board ? board->RaceGhost(level) : nullptr)
        ghost_ = *race;
    else
        ghost_ = GhostsOn() ? LoadGhost(level) : std::nullopt;
    ov::GameObject* player = gm ? gm->playerGo.Get() : nullptr;
    ov::GameObject* levelRoot = gm ? gm->levelGo.Get() : nullptr;
    if (!ghost_ || !player || !levelRoot) return;
    // A faint copy of the player's body, inside the level so that it goes with it.
    ov::GameObject* ghost = ov::Engine::Get().scene().CreateObject("Ghost", levelRoot);
    ghostGo_ = ghost;
    std::vector<ov::SpriteRenderer*> sprites;
    player->GetComponentsInChildren<ov::SpriteRenderer>(sprites, false);
    for (const ov::SpriteRenderer* s : sprites) {
        if (s->gameObject().name != "Body") continue;
        auto* copy = ghost->AddComponent<ov::SpriteRenderer>();
        copy->sprite = s->sprite;
        copy->size = s->size;
        copy->pixelsPerUnit = s->pixelsPerUnit;
        copy->pivot = s->pivot;
        copy->color = {0.75f, 0.9f, 1.0f, ghostAlpha};
        copy->sortingOrder = s->sortingOrder - 2;  // behind the player and its flames
    }
    ghost->SetPosition(ov::Vec3(ghost_->poses.front().position.x, ghost_->poses.front().position.y, 0));
}

std::optional<int> GhostManager::PassCheckpoint(int ticks) {
    if (!recording_) return std::nullopt;
    // The index is taken before the split is added, so the second checkpoint compares with the
    // ghost's splits[1]: 620 ticks against 650 answers -30, half a second ahead.
    const size_t index = current_.splits.size();
    current_.splits.push_back(ticks);
    if (!ghost_ || index >= ghost_->splits.size()) return std::nullopt;
    return ticks - ghost_->splits[index];
}

void GhostManager::FinishRun(int ticks) {
    if (!recording_) return;
    if (const Gamemanager* gm = Gamemanager::Instance(); gm && gm->playerGo) current_.poses.push_back(PoseOf(*gm->playerGo));
    current_.ticks = ticks;
    current_.splits.push_back(ticks);
    const std::optional<GhostRun> stored = LoadGhost(level_);
    if (GameDefine::KeepsRuns(level_) && ticks > 0 && (!stored || ticks < stored->ticks))
        Store().SetString(kGhostKey + std::to_string(level_), current_.Encode());
    recording_ = false;
}

void GhostManager::EndRun() {
    recording_ = false;
    current_ = GhostRun{};
    ghost_.reset();
    if (ov::GameObject* g = ghostGo_.Get()) ov::Engine::Get().scene().Destroy(g);
    ghostGo_.Reset();
}

std::optional<GhostRun::Pose> GhostManager::PoseAtStep() const {
    if (!ghost_ || ghost_->poses.empty()) return std::nullopt;
    // Past the ghost's last step the answer stays at its final pose.
    return ghost_->poses[std::min(current_.poses.size(), ghost_->poses.size() - 1)];
}

void GhostManager::OnFixedUpdate() {
    // Before this step's physics: the player stands where the last step left it.
    if (!Running()) return;
    if (const Gamemanager* gm = Gamemanager::Instance(); gm && gm->playerGo) current_.poses.push_back(PoseOf(*gm->playerGo));
}

void GhostManager::OnUpdate() {
    ov::GameObject* g = ghostGo_.Get();
    if (!g || !ghost_ || !recording_) return;
    // With ten poses recorded, 0 to 9, the player already stands at what will be pose 10, so the
    // ghost is drawn between its own poses 9 and 10.
    const size_t step = current_.poses.size();
    if (step >= ghost_->poses.size()) {
        g->SetActive(false);  // the ghost has gone through its door
        return;
    }
    // Drawn as the player is, a share of a step behind the simulation: the two overlap exactly
    // when the flight is the same.
    ov::Engine::KeepFramesComing();
    const GhostRun::Pose& to = ghost_->poses[step];
    const GhostRun::Pose& from = ghost_->poses[step > 0 ? step - 1 : 0];
    const float t = std::clamp(ov::Time::Current().fixedStepFraction, 0.0f, 1.0f);
    const ov::Vec2 p = from.position + (to.position - from.position) * t;
    g->SetPosition(ov::Vec3(p.x, p.y, 0));
    g->SetLocalRotation(from.rotation + (to.rotation - from.rotation) * t);
}

OV_REGISTER_COMPONENT(GhostManager, [](ov::TypeBuilder<GhostManager>& t) {
    t.Field("ghostAlpha", &GhostManager::ghostAlpha);
});
