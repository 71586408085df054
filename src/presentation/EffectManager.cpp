/*
 * Spawns click stars under ClickRoot and a level-finish effect under SceneRoot, from templates
 * loaded in OnStart; until then both kinds of request create nothing. Clicks are limited by a time
 * gate and a child count, the finish effect by the handle to the last one made.
 */
#include "presentation/EffectManager.h"

#include "engine/Engine.h"
#include "templates/TemplateLibrary.h"
#include "time/Timers.h"
#include "presentation/DelayDestroy.h"
#include "templates/TypeRegistry.h"

void EffectManager::OnStart() {
    ov::TemplateLibrary& templates = ov::Engine::Get().templates();
    starAFXTemplate = templates.Load("Effect/Prefabs/Star_A");
    levelFinishFXTemplate = templates.Load("Effect/Prefabs/Background_04_confetti");
}

void EffectManager::ShowClickEffect(ov::Vec3 pos) {
    if (!canClickEffectCreate) return;
    ov::Engine::Get().timers().CloseGate(canClickEffectCreate, 0.25f, *this);
    // The gate is already spent here, so a click dropped for a full or missing root still uses it
    // up. With 4 children a fifth is added; with 5 the click is ignored.
    ov::GameObject* root = ClickRoot.Get();
    if (root && root->ChildCount() <= 4) CreateClickEffect(pos);
}

void EffectManager::CreateClickEffect(ov::Vec3 pos) {
    ov::GameObject* root = ClickRoot.Get();
    if (!root || !starAFXTemplate) return;
    ov::GameObject* fx = ov::Engine::Get().templates().Instantiate(*starAFXTemplate, root->scene(), root);
    if (!fx) return;
    // POS is taken in the root's local space, not the world's.
    fx->SetLocalPosition(pos);
    fx->AddComponent<DelayDestroy>()->DestroyMyselfByTime(1.0f);
}

void EffectManager::ShowLevelFinishEffect(ov::Vec3 pos) {
    // While an effect is live, a repeated call neither moves nor restarts it. One already being
    // destroyed, as after ClearSceneFX, counts as gone.
    if (!levelFinishFXGo || levelFinishFXGo->IsDestroying()) CreateLevelFinishEffect(pos);
}

void EffectManager::CreateLevelFinishEffect(ov::Vec3 pos) {
    ov::GameObject* root = SceneRoot.Get();
    if (!root || !levelFinishFXTemplate) return;
    ov::GameObject* fx = ov::Engine::Get().templates().Instantiate(*levelFinishFXTemplate, root->scene(), root);
    levelFinishFXGo = fx;
    if (fx) fx->SetLocalPosition(pos);
}

void EffectManager::ClearSceneFX() {
    ov::GameObject* root = SceneRoot.Get();
    if (!root) return;
    for (const auto& child : root->Children()) root->scene().Destroy(child.get());
}

OV_REGISTER_COMPONENT(EffectManager, [](ov::TypeBuilder<EffectManager>& t) {
    t.Field("ClickRoot", &EffectManager::ClickRoot);
    t.Field("SceneRoot", &EffectManager::SceneRoot);
    t.Field("levelFinishFXGo", &EffectManager::levelFinishFXGo);
    t.Field("canClickEffectCreate", &EffectManager::canClickEffectCreate);
});
