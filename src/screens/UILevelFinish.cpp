/*
 * Turns a finished run into the figures of the level complete screen. OnStart takes the level from
 * the game manager and the time from the HUD, has FinishedRun decide against the records stored so
 * far, stores the result and then fills the labels, the badge and the next button. The click
 * methods hand over to the game manager and do nothing without one. The HUD has to be still up
 * when this screen starts, because its timer holds the run's time.
 */
#include "screens/UILevelFinish.h"

#include <string>

#include "engine/Engine.h"
#include "core/BuffManager.h"
#include "core/FinishedRun.h"
#include "core/Gamemanager.h"
#include "core/OVUtility.h"
#include "text/Localization.h"
#include "audio/AudioManager.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "screens/UILevelMain.h"
#include "screens/UIManager.h"
#include "templates/TypeRegistry.h"

namespace {

constexpr const char* kNoRecord = "--:--:--";

void SetText(const ov::Handle<ov::Text>& label, const std::string& text) {
    if (ov::Text* t = label.Get()) t->text = text;
}

// A stored record of 0 means that no run of that kind has been recorded, so it shows the
// placeholder and not a time of zero.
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

    const BuffManager* buffs = gm->BuffManagerComp.Get();
    const FinishedRun run{level, now, buffs && buffs->UsingDefenseBuff};
    // Read before StoreFinishedRun: the decision and the other kind's label need the records as
    // they stood before this run.
    const LevelRecords before = OVUtility::GetLevelRecords(level);
    const FinishedRun::Outcome outcome = run.Decide(before);
    OVUtility::StoreFinishedRun(run, outcome.after);

    SetText(nowTxt, OVUtility::FormatTime(now));
    // The other kind's label keeps its stored record, while the label of this run's kind gets the
    // outcome's best. After an easy run bestTxt shows before.record and easyBestText shows
    // outcome.bestShown.
    SetText(run.easy ? bestTxt : easyBestText, RecordText(run.easy ? before.record : before.easyRecord));
    SetText(run.easy ? easyBestText : bestTxt, OVUtility::FormatTime(outcome.bestShown));
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    SetText(nowTitle, loc ? loc->GetText(run.easy ? "NOWEASY" : "NOWHARD") : std::string());
    if (ov::GameObject* badge = NewLogo.Get()) badge->SetActive(outcome.newRecord);
    if (ov::Button* b = NextBtn.Get()) b->gameObject().SetActive(outcome.offerNext);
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
