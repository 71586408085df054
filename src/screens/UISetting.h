#pragma once
// The settings screen: switches for sound effects, music and vibration, the display language,
// and the privacy consent dialog. It rereads every setting each time it opens.
//
// A switch is a backdrop image with its knob button on it: the knob sits at x -25 and the
// backdrop shows offSP while muted, x 25 and onSP otherwise; its label reads OFF in grey or ON in
// white.
#include <string>
#include <vector>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/Button.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "ui/Text.h"

class UISetting : public ov::Component {
    OV_COMPONENT(UISetting)
public:
    static constexpr float kKnobX = 25;
    /// The language offered first when the current one is none of the game's.
    static constexpr int kDefaultLanguageIndex = 2;

    ov::Handle<ov::Button> bgmBtn;
    ov::Handle<ov::Button> sfxBtn;
    ov::Handle<ov::Button> vibrationBtn;
    ov::Handle<ov::Image> bgmImg;
    ov::Handle<ov::Image> sfxImg;
    ov::Handle<ov::Image> vibrationImg;
    ov::Handle<ov::Text> bgmLabel;
    ov::Handle<ov::Text> sfxLabel;
    ov::Handle<ov::Text> vibrationLabel;
    /// Backdrop sprites of a switch that is on and off.
    std::string onSP;
    std::string offSP;
    ov::Handle<ov::Dropdown> languageDropDown;
    // The ghost and the accessibility switches, shown like the three above; "ON" means the
    // feature is on.
    ov::Handle<ov::Button> ghostBtn, toggleThrustBtn, reducedMotionBtn, largeTextBtn, hitboxesBtn;
    ov::Handle<ov::Image> ghostImg, toggleThrustImg, reducedMotionImg, largeTextImg, hitboxesImg;
    ov::Handle<ov::Text> ghostLabel, toggleThrustLabel, reducedMotionLabel, largeTextLabel, hitboxesLabel;
    /// The drop-down's choices, built at set-up from the game's language list.
    std::vector<std::string> optionDataList;

    void SetSFXBtn(bool mixerMuted);
    void SetBGMBtn(bool musicMuted);
    /// Also switches haptics on or off.
    void SetVibrateBtn(bool vibrateMuted);
    void OnSFXBtnClick();
    void OnBgmBtnClick();
    void OnVibrateBtnClick();
    void OnGhostBtnClick();
    void OnToggleThrustBtnClick();
    void OnReducedMotionBtnClick();
    void OnLargeTextBtnClick();
    void OnHitboxesBtnClick();
    /// Shows the five switches above from what is stored.
    void ShowFeelSwitches();
    /// Makes the language at VALUE of the game's list the current one.
    void SetLanguage(int value);
    /// Applies the drop-down's current choice (not INDEX).
    void OnLanguageDropDownChange(int index);
    void OnCloseSettingClick();
    /// Opens the leaderboard settings over this screen.
    void OnBoardSettingClick();
    void ShowPreviewDefaultConsentDialog();

protected:
    void OnStart() override;

private:
    void ShowSwitch(ov::Button* knob, ov::Image* backdrop, ov::Text* label, bool muted) const;
};
