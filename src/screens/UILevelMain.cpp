/*
 * Runs the in-level HUD. OnFixedUpdate counts physics steps while the timer runs and turns the
 * total into ticks for the two time labels; ResetSlider puts title, bar, split and count back to
 * their start. UpdateSlider and ShowSplit present a checkpoint, and each first ends what its
 * previous call left running. The progress bar is fitted between the level and time chips at the
 * start and again when the canvas width changes.
 */
#include "screens/UILevelMain.h"

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/AccessibilitySettings.h"
#include "core/Gamemanager.h"
#include "core/LevelController.h"
#include "core/OVUtility.h"
#include "core/PlayerController.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "time/Time.h"
#include "time/Tweens.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "screens/UIManager.h"
#include "templates/TypeRegistry.h"

namespace {
// The fixed step is 1/50 s; the tick count is kept in whole numbers so that no rounding creeps in.
constexpr int kStepsPerSecond = 50;
// OnFixedUpdate converts steps to ticks with kStepsPerSecond, so a different engine step would
// make the run times wrong; this stops the build instead.
static_assert(ov::Time::kFixedDelta == 1.0f / kStepsPerSecond, "the run timer assumes steps of 1/50 s");
}  // namespace

void UILevelMain::OnStart() {
    if (AccessibilitySettings::LargeHudText()) {
        // The chips grow from their own corner, so they stay clear of each other.
        for (const char* chip : {"LevelChip", "TimeChip", "Split"})
            if (ov::GameObject* o = gameObject().FindChild(chip))
                o->SetLocalScale(ov::Vec3(AccessibilitySettings::kLargeHudScale, AccessibilitySettings::kLargeHudScale, 1));
    }
    ResetSlider();
    // Comes after the chips are scaled, since it measures their rectangles on the canvas.
    FitProgressBetweenChips();
}

void UILevelMain::OnUpdate() {
    // A resize changes the room between the chips.
    if (const auto* root = gameObject().GetComponent<ov::RectTransform>(); root && root->CanvasRect().w != fittedFor_)
        FitProgressBetweenChips();
}

void UILevelMain::FitProgressBetweenChips() {
    ov::Slider* s = slider.Get();
    auto* bar = s ? s->gameObject().GetComponent<ov::RectTransform>() : nullptr;
    auto* root = gameObject().GetComponent<ov::RectTransform>();
    ov::GameObject* levelChip = gameObject().FindChild("LevelChip");
    ov::GameObject* timeChip = gameObject().FindChild("TimeChip");
    if (!bar || !root || !levelChip || !timeChip) return;
    // Noted only once all the parts are found; until the first fit it stays at -1, so OnUpdate
    // keeps trying.
    fittedFor_ = root->CanvasRect().w;
    // Taken once, before the first narrowing. Read again later it would give the narrowed width,
    // and the bar could not grow back on a wider canvas.
    if (barWidth_ <= 0) barWidth_ = bar->sizeDelta.x;
    const ov::RectTransform* handle = s->handleRect.Get();
    const float starHalf = handle ? handle->sizeDelta.x / 2 : 0;
    constexpr float kGap = 8;
    const ov::Rect left = levelChip->GetComponent<ov::RectTransform>()->CanvasRect();
    const ov::Rect right = timeChip->GetComponent<ov::RectTransform>()->CanvasRect();
    const ov::Rect now = bar->CanvasRect();
    const float centre = now.x + now.w / 2;
    // The tighter side sets the width, as the bar extends equally from its centre. With the centre
    // at 400, the level chip ending at 200 and the time chip starting at 580, the room is 180; a
    // star half of 20 and the gap of 8 leave 152, so the bar gets 304, or the template's width if
    // that is less. A negative half ends as width 0.
    const float half = std::min(centre - (left.x + left.w), right.x - centre) - starHalf - kGap;
    bar->sizeDelta.x = std::clamp(2 * half, 0.0f, barWidth_);
}

void UILevelMain::SetBoth(const ov::Handle<ov::Text>& main, const ov::Handle<ov::Text>& shadow,
                          const std::string& text) {
    if (ov::Text* t = main.Get()) t->text = text;
    if (ov::Text* t = shadow.Get()) t->text = text;
}

void UILevelMain::ResetSlider() {
    const Gamemanager* gm = Gamemanager::Instance();
    const LevelController* level = gm ? gm->levelController.Get() : nullptr;
    SetBoth(curLevel, curLevelShadow,
            level && !level->title.empty() ? level->title : "LEVEL " + std::to_string(gm ? gm->currentLevel : 1));
    if (ov::Slider* s = slider.Get()) {
        // A checkpoint animation still running would drag the bar back up or leave it shaken
        // off its place.
        ov::Tweens& tweens = ov::Engine::Get().tweens();
        // The fill is simply dropped, as the value is set to 0 below, while the shakes are
        // completed so that the bar returns to its rest pose.
        tweens.KillTweensOf(s);
        tweens.KillTweensOf(&s->gameObject(), true);
        s->value = 0;
    }
    SetBoth(curCountTime, curCountTimeShadow, "00:00:00");
    if (ov::GameObject* chip = splitChip.Get()) chip->SetActive(false);
    timerCount = 0;
    // Ticks are computed from the step total, so a total left standing would bring the old time
    // back at the next counted step.
    levelMainTimer.steps = 0;
}

// Does not clear the count: a new run needs ResetSlider first, or it goes on from the last time.
void UILevelMain::StartCountTime() {
    levelMainTimer.exists = true;
    levelMainTimer.paused = false;
}

void UILevelMain::SetLevelMainTimerPause(bool isPause) {
    if (levelMainTimer.exists) levelMainTimer.paused = isPause;
}

void UILevelMain::OnFixedUpdate() {
    if (!levelMainTimer.IsRunning()) return;
    // Fixed-step updates run before the physics step and its contacts, so the step in which the
    // door or an obstacle stops the timer is counted, as is the first step after the tap.
    ++levelMainTimer.steps;
    // Converts the whole total each time, so the cut-off fractions never add up: 4 steps are 4.8
    // ticks and give 4, 5 steps give 6. The product is taken in 64 bits because steps times 60 can
    // pass the range of int.
    const int ticks = static_cast<int>(int64_t(levelMainTimer.steps) * kTicksPerSecond / kStepsPerSecond);
    if (ticks != timerCount) SetCountTime(timerCount = ticks);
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
    if (AccessibilitySettings::ReducedMotion()) return;  // the bar fills, without shaking
    tweens.ShakeRotation(bar, kSliderAnimTime, {10, 10, 10}, rotation);
    ov::ShakeOptions position;
    position.vibrato = 10;
    position.randomness = 3;
    position.snapping = false;
    position.fadeOut = true;
    tweens.ShakePosition(bar, kSliderAnimTime, {10, 10, 10}, position);
}

std::string UILevelMain::SplitText(int deltaTicks) {
    // Rounds to the nearest hundredth by adding half the divisor: 25 ticks give (2500 + 30) / 60 =
    // 42, so -25 becomes "-0.42". A dead heat of 0 gets the minus sign, matching the green in
    // ShowSplit.
    const int hundredths = (std::abs(deltaTicks) * 100 + kTicksPerSecond / 2) / kTicksPerSecond;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%d.%02d", deltaTicks <= 0 ? '-' : '+', hundredths / 100, hundredths % 100);
    return buf;
}

void UILevelMain::ShowSplit(int deltaTicks) {
    ov::GameObject* chip = splitChip.Get();
    ov::Text* label = splitLabel.Get();
    if (!chip || !label) return;
    label->text = SplitText(deltaTicks);
    label->color = deltaTicks <= 0 ? ov::Color{0.45f, 1.0f, 0.55f, 1} : ov::Color{1.0f, 0.45f, 0.45f, 1};
    chip->SetActive(true);
    ov::Timers& timers = ov::Engine::Get().timers();
    // Otherwise the timer of an earlier split would hide this one before its time is up.
    timers.Cancel(splitTimer_);
    ov::Handle<ov::GameObject> handle(chip);
    splitTimer_ = timers.After(
        kSplitShowTime,
        [handle] {
            if (ov::GameObject* c = handle.Get()) c->SetActive(false);
        },
        ov::TimerOptions{.owner = this});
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
        .Field("timerCount", &UILevelMain::timerCount)
        .Field("splitChip", &UILevelMain::splitChip)
        .Field("splitLabel", &UILevelMain::splitLabel);
    t.Method("ShowLevelPauseUI", &UILevelMain::ShowLevelPauseUI)
        .Method("ResetSlider", &UILevelMain::ResetSlider)
        .Method("StartCountTime", &UILevelMain::StartCountTime)
        .Method("SetLevelMainTimerPause", &UILevelMain::SetLevelMainTimerPause);
});
