/*
 * Offers two ways back into the level after a lost run: a plain reload, and a reload after a
 * rewarded video that adds shields. OnStart fits the screen to the level and fills the text
 * tokens. The video is answered later through OnRewardCallback, which is found by its registered
 * name, so the text in the request and the one in the registration must stay the same.
 */
#include "screens/UIGameOver.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "core/BuffManager.h"
#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/OVUtility.h"
#include "editor/EditorSession.h"
#include "facades/AdManager.h"
#include "text/Localization.h"
#include "audio/AudioManager.h"
#include "ui/Button.h"
#include "ui/Text.h"

void UIGameOver::OnStart() {
    Gamemanager* gm = Gamemanager::Instance();
    // Without a game manager the screen acts as for level 1. Level 10 still gets the first
    // decoration, level 11 the second.
    const int level = gm ? gm->currentLevel : 1;
    if (ov::GameObject* o = objSingle.Get()) o->SetActive(level <= 10);
    if (ov::GameObject* o = objUltimate.Get()) o->SetActive(level > 10);
    if (ov::Button* b = StartBtn.Get()) b->onClick.AddListener([this] { GameOver(); });
    // Found by its path in the template, so renaming either object there would leave the button's
    // state untouched.
    if (ov::GameObject* back = gameObject().FindPath("Panel/EditorBtn"))
        back->SetActive(EditorSession::Current().flying);
    if (ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>()) audio->TriggerPlaylistClip("You Lose5");
    if (ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>()) {
        // Only tokens the tables define are updated; a missing one stays missing.
        loc->SetTokenValue("GameOverAdCount", std::to_string(GameDefine::AddDefenseBuffCount));
        BuffManager* buffs = gm ? gm->BuffManagerComp.Get() : nullptr;
        loc->SetTokenValue("GameOverAgainCount", std::to_string(buffs ? buffs->GetDefenseCount() : 0));
        // How far this run got and which attempt it was: a reason to try once more.
        loc->SetTokenValue("GameOverPercent", std::to_string(gm ? gm->lastRunPercent : 0));
        // A stored count of 0 is shown as attempt 1.
        loc->SetTokenValue("GameOverAttempt", std::to_string(std::max(1, OVUtility::GetAttempts(level))));
    }
}

void UIGameOver::GameOver() {
    if (Gamemanager* gm = Gamemanager::Instance()) gm->ReLoadLevel();
}

void UIGameOver::BackToEditor() {
    if (Gamemanager* gm = Gamemanager::Instance()) gm->ComeBackHome();
}

void UIGameOver::GameOverAddDefenseBuff() { RequestDefenseRewardVideo(); }

// Returns without a result; shields and reload wait for the callback.
void UIGameOver::RequestDefenseRewardVideo() {
    AdManager* ads = AdManager::Instance();
    ads->ShowRewardVideo(this, "OnRewardCallback", ads->GetPlacementIdRewardvideoDefense(),
                         ads->GetSceneIdRewardvideoDefense());
}

void UIGameOver::OnRewardCallback(bool isReward) {
    // A video that was not watched to the end adds no shields and does not reload, so the player
    // can still choose a plain retry.
    if (!isReward) return;
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    // Added before the reload, so that the shields are already counted when the level starts
    // again.
    if (BuffManager* buffs = gm->BuffManagerComp.Get()) buffs->AddDefenseBuffCount(GameDefine::AddDefenseBuffCount);
    gm->ReLoadLevel();
}

OV_REGISTER_COMPONENT(UIGameOver, [](ov::TypeBuilder<UIGameOver>& t) {
    t.Field("StartBtn", &UIGameOver::StartBtn)
        .Field("lblAd", &UIGameOver::lblAd)
        .Field("lblAgain", &UIGameOver::lblAgain)
        .Field("objSingle", &UIGameOver::objSingle)
        .Field("objUltimate", &UIGameOver::objUltimate);
    // The ad facade calls the result handler by name on the requester.
    t.Method("GameOver", &UIGameOver::GameOver)
        .Method("GameOverAddDefenseBuff", &UIGameOver::GameOverAddDefenseBuff)
        .Method("BackToEditor", &UIGameOver::BackToEditor)
        .Method("OnRewardCallback", &UIGameOver::OnRewardCallback);
});
