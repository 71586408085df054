#include "screens/UILevelMain.h"

#include <string>

#include "core/Gamemanager.h"
#include "core/OVUtility.h"
#include "core/PlayerController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tweens.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/UIManager.h"

void UILevelMain::OnStart() { ResetSlider(); }

void UILevelMain::SetBoth(const ov::Handle<ov::Text>& main, const ov::Handle<ov::Text>& shadow,
                          const std::string& text) {
    if (ov::Text* t = main.Get()) t->text = text;
    if (ov::Text* t = shadow.Get()) t->text = text;
}

void UILevelMain::ResetSlider() {
    const Gamemanager* gm = Gamemanager::Instance();
    SetBoth(curLevel, curLevelShadow, "LEVEL " + std::to_string(gm ? gm->currentLevel : 1));
    if (ov::Slider* s = slider.Get()) {
        // A checkpoint animation still running would drag the bar back up or leave it shaken
        // off its place.
        ov::Tweens& tweens = ov::Engine::Get().tweens();
        tweens.KillTweensOf(s);
        tweens.KillTweensOf(&s->gameObject(), true);
        s->value = 0;
    }
    SetBoth(curCountTime, curCountTimeShadow, "00:00:00");
    timerCount = 0;
}

void UILevelMain::StartCountTime() {
    ov::Timers& timers = ov::Engine::Get().timers();
    if (timers.IsActive(levelMainTimer)) {
        timers.Resume(levelMainTimer);
        return;
    }
    ov::TimerOptions options;
    options.owner = this;  // the timer ends with the HUD
    levelMainTimer = timers.Every(kTickPeriod, [this] { SetCountTime(++timerCount); }, options);
}

void UILevelMain::SetLevelMainTimerPause(bool isPause) {
    ov::Timers& timers = ov::Engine::Get().timers();
    if (!timers.IsActive(levelMainTimer)) return;
    if (isPause) {
        timers.Pause(levelMainTimer);
    } else {
        timers.Resume(levelMainTimer);
    }
}

void UILevelMain::SetCountTime(int count) { SetBoth(curCountTime, curCountTimeShadow, OVUtility::FormatTime(count)); }

void UILevelMain::UpdateSlider(float curValue) {
    ov::Slider* s = slider.Get();
    if (!s) return;
    ov::Tweens& tweens = ov::Engine::Get().tweens();
    ov::GameObject* bar = &s->gameObject();
    // Two checkpoints close together: finish the last animation first, so that the new shakes
    // start from the bar's rest pose and leave it there.
    tweens.KillTweensOf(s, true);
    tweens.KillTweensOf(bar, true);
    ov::Handle<ov::Slider> target(s);
    tweens.FloatTo(
        s, [target] { return target ? target->value : 0.0f; },
        [target](float v) {
            if (ov::Slider* t = target.Get()) t->value = v;
        },
        curValue, kSliderAnimTime);
    ov::ShakeOptions rotation;
    rotation.vibrato = 10;
    rotation.randomness = 6;
    rotation.fadeOut = false;
    tweens.ShakeRotation(bar, kSliderAnimTime, {10, 10, 10}, rotation);
    ov::ShakeOptions position;
    position.vibrato = 10;
    position.randomness = 3;
    position.snapping = false;
    position.fadeOut = true;
    tweens.ShakePosition(bar, kSliderAnimTime, {10, 10, 10}, position);
}

void UILevelMain::ShowLevelPauseUI() {
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    gm->isGamePause = true;
    if (PlayerController* player = gm->playerController.Get()) player->SetGamePause(gm->isGamePause);
    if (UIManager* ui = gm->UIManagerComp.Get()) ui->ShowUILevelPause();
}

OV_REGISTER_COMPONENT(UILevelMain, [](ov::TypeBuilder<UILevelMain>& t) {
    t.Field("slider", &UILevelMain::slider)
        .Field("curLevel", &UILevelMain::curLevel)
        .Field("curLevelShadow", &UILevelMain::curLevelShadow)
        .Field("curCountTimeShadow", &UILevelMain::curCountTimeShadow)
        .Field("curCountTime", &UILevelMain::curCountTime)
        .Field("timerCount", &UILevelMain::timerCount);
    t.Method("ShowLevelPauseUI", &UILevelMain::ShowLevelPauseUI)
        .Method("ResetSlider", &UILevelMain::ResetSlider)
        .Method("StartCountTime", &UILevelMain::StartCountTime)
        .Method("SetLevelMainTimerPause", &UILevelMain::SetLevelMainTimerPause);
});
