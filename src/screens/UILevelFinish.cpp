#include "screens/UILevelFinish.h"

#include <string>

#include "app/Engine.h"
#include "core/BuffManager.h"
#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/OVUtility.h"
#include "text/Localization.h"
#include "audio/AudioManager.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "screens/UILevelMain.h"
#include "screens/UIManager.h"

namespace {

constexpr const char* kNoRecord = "--:--:--";

void SetText(const ov::Handle<ov::Text>& label, const std::string& text) {
    if (ov::Text* t = label.Get()) t->text = text;
}

std::string RecordText(int record) { return record != 0 ? OVUtility::FormatTime(record) : kNoRecord; }

}  // namespace

void UILevelFinish::OnStart() {
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    const int level = gm->currentLevel;
    UIManager* ui = gm->UIManagerComp.Get();
    const UILevelMain* hud = ui ? ui->GetUILevelMainComp() : nullptr;
    // The door has already stopped the run timer.
    const int now = hud ? hud->GetTimerCount() : 0;

    if (ov::Button* b = NextBtn.Get()) b->onClick.AddListener([this] { NextLevel(); });
    if (ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>()) audio->TriggerPlaylistClip("You Win5");
    SetText(nowTxt, OVUtility::FormatTime(now));
    SetText(easyBestText, RecordText(OVUtility::GetEasyRecord(level)));
    SetText(bestTxt, RecordText(OVUtility::GetRecord(level)));

    const BuffManager* buffs = gm->BuffManagerComp.Get();
    const bool easy = buffs && buffs->UsingDefenseBuff;
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    SetText(nowTitle, loc ? loc->GetText(easy ? "NOWEASY" : "NOWHARD") : std::string());
    const int record = easy ? OVUtility::GetEasyRecord(level) : OVUtility::GetRecord(level);
    const bool beaten = record != 0 && now < record;
    if (ov::GameObject* badge = NewLogo.Get()) badge->SetActive(beaten);
    // A beaten record still shows beside the badge; the new time stands in nowTxt. A first
    // completion shows this run's time as the best.
    SetText(easy ? easyBestText : bestTxt, OVUtility::FormatTime(record != 0 ? record : now));
    const int stored = record != 0 && now >= record ? record : now;
    if (easy) {
        OVUtility::SetEasyRecord(level, stored);
    } else {
        OVUtility::SetRecord(level, stored);
    }

    if (level + 1 >= OVUtility::GetMaxOpenLevel()) OVUtility::SetMaxOpenLevel(level + 1);
    if (ov::Button* b = NextBtn.Get()) b->gameObject().SetActive(level < GameDefine::MaxLevel);
}

void UILevelFinish::NextLevel() {
    if (Gamemanager* gm = Gamemanager::Instance()) gm->NextLevel();
}

void UILevelFinish::OnGoHomeClick() {
    if (Gamemanager* gm = Gamemanager::Instance()) gm->ComeBackHome();
}

void UILevelFinish::OnAgainClick() {
    if (Gamemanager* gm = Gamemanager::Instance()) gm->ReLoadLevel();
}

OV_REGISTER_COMPONENT(UILevelFinish, [](ov::TypeBuilder<UILevelFinish>& t) {
    t.Field("NextBtn", &UILevelFinish::NextBtn)
        .Field("NewLogo", &UILevelFinish::NewLogo)
        .Field("nowTxt", &UILevelFinish::nowTxt)
        .Field("bestTxt", &UILevelFinish::bestTxt)
        .Field("easyBestText", &UILevelFinish::easyBestText)
        .Field("nowTitle", &UILevelFinish::nowTitle);
    t.Method("NextLevel", &UILevelFinish::NextLevel)
        .Method("OnGoHomeClick", &UILevelFinish::OnGoHomeClick)
        .Method("OnAgainClick", &UILevelFinish::OnAgainClick);
});
