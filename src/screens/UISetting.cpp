/*
 * Shows the settings on their switches and writes a change back when one is pressed. OnStart draws
 * all the switches, fills the language drop-down and applies the selected language. A click
 * handler flips the value at its owner (audio manager, game settings, ghost manager or
 * accessibility settings) and redraws from that owner, so this component keeps no on/off state of
 * its own. ShowSwitch does the drawing for them all, and the registration at the end exposes the
 * handlers by name.
 */
#include "screens/UISetting.h"

#include <string>

#include "engine/Engine.h"
#include "core/AccessibilitySettings.h"
#include "core/GameDefine.h"
#include "core/GhostManager.h"
#include "core/Gamemanager.h"
#include "facades/PrivacyController.h"
#include "text/Localization.h"
#include "base/Log.h"
#include "audio/AudioManager.h"
#include "services/Haptics.h"
#include "screens/UIManager.h"
#include "templates/TypeRegistry.h"

void UISetting::OnStart() {
    const ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>();
    // With no audio manager both arguments are false, so the sound and music switches read ON.
    SetSFXBtn(audio && audio->SoundEffectsMuted());
    SetBGMBtn(audio && audio->MusicMuted());
    // VibrateMuted may hold no value; that counts as not muted, so the switch then reads ON.
    SetVibrateBtn(GameDefine::VibrateMuted().value_or(false));
    ShowFeelSwitches();

    // The list is a registered field that may already hold entries, so it is emptied before the
    // game's languages go in.
    optionDataList.clear();
    // Stays in force unless the loop finds the current language. The drop-down index and the index
    // into LanguageArr are the same number, because the options are added in that order.
    int selected = kDefaultLanguageIndex;
    const ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    const std::string current = loc ? loc->CurrentLanguage() : std::string();
    for (size_t i = 0; i < GameDefine::LanguageArr.size(); ++i) {
        optionDataList.emplace_back(GameDefine::LanguageArr[i]);
        if (GameDefine::LanguageArr[i] == current) selected = static_cast<int>(i);
    }
    ov::Dropdown* dropdown = languageDropDown.Get();
    if (!dropdown) {
        // The language is applied even when there is no drop-down to show it.
        SetLanguage(selected);
        return;
    }
    dropdown->ClearOptions();
    dropdown->AddOptions(optionDataList);
    // Without notifying: the set-up applies the language itself, once, just below.
    dropdown->SetValueWithoutNotify(selected);
    // The value was set silently, so the visible caption is refreshed explicitly.
    dropdown->RefreshShownValue();
    SetLanguage(dropdown->value);
}

// Draws one switch from its muted state. Each part is optional and skipped when null, so a switch
// lacking a label still moves its knob. Only the knob's x changes; y and z keep the values they
// had.
void UISetting::ShowSwitch(ov::Button* knob, ov::Image* backdrop, ov::Text* label, bool muted) const {
    if (knob) {
        ov::GameObject& o = knob->gameObject();
        o.SetLocalPosition({muted ? -kKnobX : kKnobX, o.localPosition().y, o.localPosition().z});
    }
    if (backdrop) backdrop->sprite = muted ? offSP : onSP;
    if (label) {
        label->text = muted ? "OFF" : "ON";
        label->color = muted ? ov::Color{0.5f, 0.5f, 0.5f, 1} : ov::Color{1, 1, 1, 1};
    }
}

void UISetting::SetSFXBtn(bool mixerMuted) { ShowSwitch(sfxBtn.Get(), sfxImg.Get(), sfxLabel.Get(), mixerMuted); }

void UISetting::SetBGMBtn(bool musicMuted) { ShowSwitch(bgmBtn.Get(), bgmImg.Get(), bgmLabel.Get(), musicMuted); }

// Runs both when the screen opens and after a click, so opening the settings also brings the
// haptics service in line with the stored choice.
void UISetting::SetVibrateBtn(bool vibrateMuted) {
    ShowSwitch(vibrationBtn.Get(), vibrationImg.Get(), vibrationLabel.Get(), vibrateMuted);
    if (ov::Haptics* haptics = ov::Engine::Get().Find<ov::Haptics>()) haptics->enabled = !vibrateMuted;
}

// ShowSwitch expects "muted", while these getters answer "is it on", hence each negation: ghosts
// on gives muted false, which puts the knob at x 25 and the label at ON. All five are redrawn
// together, so any of their click handlers can simply call this.
void UISetting::ShowFeelSwitches() {
    ShowSwitch(ghostBtn.Get(), ghostImg.Get(), ghostLabel.Get(), !GhostManager::GhostsOn());
    ShowSwitch(toggleThrustBtn.Get(), toggleThrustImg.Get(), toggleThrustLabel.Get(),
               !AccessibilitySettings::ToggleThrust());
    ShowSwitch(reducedMotionBtn.Get(), reducedMotionImg.Get(), reducedMotionLabel.Get(),
               !AccessibilitySettings::ReducedMotion());
    ShowSwitch(largeTextBtn.Get(), largeTextImg.Get(), largeTextLabel.Get(), !AccessibilitySettings::LargeHudText());
    ShowSwitch(hitboxesBtn.Get(), hitboxesImg.Get(), hitboxesLabel.Get(), !AccessibilitySettings::ShowHitboxes());
}

// Stores the opposite of the current value first and redraws second; in the other order the switch
// would show the old state.
void UISetting::OnGhostBtnClick() {
    GhostManager::SetGhostsOn(!GhostManager::GhostsOn());
    ShowFeelSwitches();
}

void UISetting::OnToggleThrustBtnClick() {
    AccessibilitySettings::SetToggleThrust(!AccessibilitySettings::ToggleThrust());
    ShowFeelSwitches();
}

void UISetting::OnReducedMotionBtnClick() {
    AccessibilitySettings::SetReducedMotion(!AccessibilitySettings::ReducedMotion());
    ShowFeelSwitches();
}

// Like the other feel switches, the new state is read back through the getter and not assumed from
// the click.
void UISetting::OnLargeTextBtnClick() {
    AccessibilitySettings::SetLargeHudText(!AccessibilitySettings::LargeHudText());
    ShowFeelSwitches();
}

void UISetting::OnHitboxesBtnClick() {
    AccessibilitySettings::SetShowHitboxes(!AccessibilitySettings::ShowHitboxes());
    ShowFeelSwitches();
}

// Without an audio manager there is nothing to flip, so the click is dropped and the switch stays
// as drawn.
void UISetting::OnSFXBtnClick() {
    ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>();
    if (!audio) return;
    audio->SetSoundEffectsMuted(!audio->SoundEffectsMuted());
    // Asks the manager again, so the switch shows the state it really holds after the call.
    SetSFXBtn(audio->SoundEffectsMuted());
}

void UISetting::OnBgmBtnClick() {
    ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>();
    if (!audio) return;
    audio->SetMusicMuted(!audio->MusicMuted());
    SetBGMBtn(audio->MusicMuted());
}

// A first press with no stored value turns vibration off: the missing value reads as false and
// true is stored.
void UISetting::OnVibrateBtnClick() {
    GameDefine::SetVibrateMuted(!GameDefine::VibrateMuted().value_or(false));
    SetVibrateBtn(GameDefine::VibrateMuted().value_or(false));
}

// Ignores an index outside the language list. The negative check has to come before the cast to
// size_t, which would turn -1 into a huge index.
void UISetting::SetLanguage(int value) {
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    if (!loc || value < 0 || value >= static_cast<int>(GameDefine::LanguageArr.size())) return;
    loc->SetLanguage(GameDefine::LanguageArr[static_cast<size_t>(value)]);
}

// The registered handler takes an index, but the drop-down's own value is what counts, so a
// missing drop-down means no change.
void UISetting::OnLanguageDropDownChange(int /*index*/) {
    const ov::Dropdown* dropdown = languageDropDown.Get();
    if (!dropdown) return;
    SetLanguage(dropdown->value);
    ov::Log::Info("OnLanguageDropDownChange: " + std::to_string(dropdown->value));
}

void UISetting::OnBoardSettingClick() {
    if (Gamemanager* gm = Gamemanager::Instance())
        if (UIManager* ui = gm->UIManagerComp.Get()) ui->ShowUIBoardSetting();
}

// Goes through the UI manager, which owns the screen's slot, and does nothing when the game
// manager or UI manager is absent.
void UISetting::OnCloseSettingClick() {
    Gamemanager* gm = Gamemanager::Instance();
    if (UIManager* ui = gm ? gm->UIManagerComp.Get() : nullptr) ui->CloseUISetting();
}

// Passes the request on to the privacy controller; without one it only logs, so the button has no
// visible effect.
void UISetting::ShowPreviewDefaultConsentDialog() {
    Gamemanager* gm = Gamemanager::Instance();
    PrivacyController* privacy = gm ? gm->PrivacyControllerComp.Get() : nullptr;
    if (!privacy) {
        ov::Log::Info("ShowPreviewDefaultConsentDialog: no privacy controller to show the consent dialog");
        return;
    }
    // From the settings the player may close the dialog without answering.
    privacy->PreviewDefaultConsentDialog(true);
}

// The strings are the names by which fields and handlers are found from data, so renaming a member
// here means changing whatever refers to it by name.
OV_REGISTER_COMPONENT(UISetting, [](ov::TypeBuilder<UISetting>& t) {
    t.Field("bgmBtn", &UISetting::bgmBtn)
        .Field("sfxBtn", &UISetting::sfxBtn)
        .Field("vibrationBtn", &UISetting::vibrationBtn)
        .Field("bgmImg", &UISetting::bgmImg)
        .Field("sfxImg", &UISetting::sfxImg)
        .Field("vibrationImg", &UISetting::vibrationImg)
        .Field("bgmLabel", &UISetting::bgmLabel)
        .Field("sfxLabel", &UISetting::sfxLabel)
        .Field("vibrationLabel", &UISetting::vibrationLabel)
        .Field("onSP", &UISetting::onSP)
        .Field("offSP", &UISetting::offSP)
        .Field("languageDropDown", &UISetting::languageDropDown)
        .Field("ghostBtn", &UISetting::ghostBtn)
        .Field("ghostImg", &UISetting::ghostImg)
        .Field("ghostLabel", &UISetting::ghostLabel)
        .Field("toggleThrustBtn", &UISetting::toggleThrustBtn)
        .Field("toggleThrustImg", &UISetting::toggleThrustImg)
        .Field("toggleThrustLabel", &UISetting::toggleThrustLabel)
        .Field("reducedMotionBtn", &UISetting::reducedMotionBtn)
        .Field("reducedMotionImg", &UISetting::reducedMotionImg)
        .Field("reducedMotionLabel", &UISetting::reducedMotionLabel)
        .Field("largeTextBtn", &UISetting::largeTextBtn)
        .Field("largeTextImg", &UISetting::largeTextImg)
        .Field("largeTextLabel", &UISetting::largeTextLabel)
        .Field("hitboxesBtn", &UISetting::hitboxesBtn)
        .Field("hitboxesImg", &UISetting::hitboxesImg)
        .Field("hitboxesLabel", &UISetting::hitboxesLabel)
        .Field("optionDataList", &UISetting::optionDataList)
        .Method("OnSFXBtnClick", &UISetting::OnSFXBtnClick)
        .Method("OnBgmBtnClick", &UISetting::OnBgmBtnClick)
        .Method("OnVibrateBtnClick", &UISetting::OnVibrateBtnClick)
        .Method("OnGhostBtnClick", &UISetting::OnGhostBtnClick)
        .Method("OnBoardSettingClick", &UISetting::OnBoardSettingClick)
        .Method("OnToggleThrustBtnClick", &UISetting::OnToggleThrustBtnClick)
        .Method("OnReducedMotionBtnClick", &UISetting::OnReducedMotionBtnClick)
        .Method("OnLargeTextBtnClick", &UISetting::OnLargeTextBtnClick)
        .Method("OnHitboxesBtnClick", &UISetting::OnHitboxesBtnClick)
        .Method("OnLanguageDropDownChange", &UISetting::OnLanguageDropDownChange)
        .Method("OnCloseSettingClick", &UISetting::OnCloseSettingClick)
        .Method("ShowPreviewDefaultConsentDialog", &UISetting::ShowPreviewDefaultConsentDialog);
});
