/*
 * Keeps a count of shields for each level and handles the single shield object shown on the
 * player. Counts are banked with AddDefenseBuffCount and spent by Gamemanager::GameStart, which
 * asks HasDefense and then calls DecDefenseCount. The visual has its own path:
 * AddDefenseBuffInstance creates it, ChangeStateToDestroy starts its end, RemoveDefenseBuff takes
 * it away. The codec at the top turns the counts into JSON and back.
 */
#include "core/BuffManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/PlayerController.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "anim/Animator.h"
#include "templates/TypeRegistry.h"

namespace ov {

bool FieldCodec<std::map<std::string, int>>::Read(JsonView v, std::map<std::string, int>& out, LoadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail("expected an object of counts {\"BUFF_DEFENSE4\": 3}, got " + v.Describe());
        return false;
    }
    // Filled on the side and moved into out at the end, so a bad entry halfway leaves the caller's
    // map as it was.
    std::map<std::string, int> read;
    for (const std::string& key : v.Keys()) {
        JsonPathScope scope(ctx, key);
        int count = 0;
        if (!FieldCodec<int>::Read(v.Get(key.c_str()), count, ctx)) return false;
        read[key] = count;
    }
    out = std::move(read);
    return true;
}

std::string FieldCodec<std::map<std::string, int>>::Write(const std::map<std::string, int>& value) {
    std::string s = "{";
    for (const auto& [key, count] : value) {
        // The opening brace alone is size 1, so the comma is skipped before the first entry. An
        // empty map gives "{}".
        if (s.size() > 1) s += ",";
        s += JsonQuote(key) + ":" + std::to_string(count);
    }
    return s + "}";
}

}  // namespace ov

// Level 4 gives "BUFF_DEFENSE4". Without a game manager the level counts as 0, a key of its own.
// Since every count method goes through here, changing currentLevel switches all of them to
// another level's shields.
std::string BuffManager::Key() {
    const Gamemanager* gm = Gamemanager::Instance();
    return std::string(GameDefine::DefenseBuffKey) + std::to_string(gm ? gm->currentLevel : 0);
}

void BuffManager::AddDefenseBuffCount(int count) {
    const std::string key = Key();
    auto it = defenseBuffDic.find(key);
    if (it == defenseBuffDic.end()) {
        defenseBuffDic.emplace(key, count);
        return;
    }
    // Rewards only ever add a few counts; saturate instead of wrapping on absurd input.
    const long long sum = static_cast<long long>(it->second) + count;
    it->second = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

// An entry stays in the map after its last shield is spent, so finding the key is not enough; the
// count must be above zero.
bool BuffManager::HasDefense() {
    auto it = defenseBuffDic.find(Key());
    return it != defenseBuffDic.end() && it->second > 0;
}

// Has no floor at zero, so ask HasDefense first, as Gamemanager::GameStart does. A level with no
// entry is left without one.
void BuffManager::DecDefenseCount() {
    auto it = defenseBuffDic.find(Key());
    if (it != defenseBuffDic.end()) --it->second;
}

int BuffManager::GetDefenseCount() {
    auto it = defenseBuffDic.find(Key());
    return it == defenseBuffDic.end() ? 0 : it->second;
}

void BuffManager::InitBuff() {
    isDefense = false;
    Gamemanager* gm = Gamemanager::Instance();
    PlayerController* player = gm ? gm->playerController.Get() : nullptr;
    ov::GameObject* root = player ? player->BuffRoot.Get() : nullptr;
    if (!root) return;
    for (const auto& child : root->Children()) root->scene().Destroy(child.get());
}

// Replaces any earlier shield object, so one is tracked at a time. The shield counts as active
// from here on, even when its visual cannot be created.
void BuffManager::AddDefenseBuffInstance() {
    ov::Scene& scene = ov::Engine::Get().scene();
    if (ov::GameObject* old = defenseBuffGo.Get()) scene.Destroy(old);
    defenseBuffGo.Reset();
    animator.Reset();
    isDefense = true;
    Gamemanager* gm = Gamemanager::Instance();
    PlayerController* player = gm ? gm->playerController.Get() : nullptr;
    ov::GameObject* root = player ? player->BuffRoot.Get() : nullptr;
    if (!root) {
        ov::Log::Info("BuffManager: the player has no BuffRoot; the shield is active but not shown");
        return;
    }
    ov::GameObject* shield = ov::Engine::Get().templates().Instantiate(defenseBuffPref, scene, root);
    defenseBuffGo = shield;
    if (!shield) return;
    // The animator may sit on the template's root or on a child; the root is tried first.
    ov::Animator* a = shield->GetComponent<ov::Animator>();
    animator = a ? a : shield->GetComponentInChildren<ov::Animator>();
}

// Only sets the animator's flag. The object and isDefense stay as they are until RemoveDefenseBuff
// is called.
void BuffManager::ChangeStateToDestroy() {
    if (ov::Animator* a = animator.Get()) a->SetBool("Destroy", true);
}

void BuffManager::RemoveDefenseBuff() {
    if (ov::GameObject* shield = defenseBuffGo.Get()) ov::Engine::Get().scene().Destroy(shield);
    defenseBuffGo.Reset();
    isDefense = false;
}

OV_REGISTER_COMPONENT(BuffManager, [](ov::TypeBuilder<BuffManager>& t) {
    t.Field("defenseBuffPref", &BuffManager::defenseBuffPref)
        .Field("defenseBuffGo", &BuffManager::defenseBuffGo)
        .Field("isDefense", &BuffManager::isDefense)
        .Field("defenseBuffDic", &BuffManager::defenseBuffDic)
        .Field("animator", &BuffManager::animator)
        .Field("UsingDefenseBuff", &BuffManager::UsingDefenseBuff);
    t.Method("AddDefenseBuffCount", &BuffManager::AddDefenseBuffCount);
    t.Method("InitBuff", &BuffManager::InitBuff);
    t.Method("AddDefenseBuffInstance", &BuffManager::AddDefenseBuffInstance);
    t.Method("ChangeStateToDestroy", &BuffManager::ChangeStateToDestroy);
    t.Method("RemoveDefenseBuff", &BuffManager::RemoveDefenseBuff);
    t.Method("DecDefenseCount", &BuffManager::DecDefenseCount);
});
