/*
 * Edits two stored settings, the taking-part switch and the player's name. The handlers for both
 * write through the leaderboard manager and then call ShowState, which sets the knob, picture,
 * label and note afresh. The switch being on is not the same as taking part: the manager can still
 * answer no, and the note then says what is needed.
 */
#include "screens/UIBoardSetting.h"

#include "core/DisplayName.h"
#include "core/Gamemanager.h"
#include "core/LeaderboardManager.h"
#include "data/Prefs.h"
#include "engine/Engine.h"
#include "screens/UIManager.h"
#include "text/Localization.h"
#include "templates/TypeRegistry.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace {

constexpr float kKnobX = 25;

// Gives an empty text when there is no localization service.
std::string Phrase(const char* key) {
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    return loc ? loc->GetText(key) : std::string();
}

}  // namespace

void UIBoardSetting::OnStart() {
    if (ov::InputField* field = nameField.Get()) {
        field->characterLimit = static_cast<int>(DisplayName::kMaxLength);
        field->SetText(LeaderboardManager::Name());
        // Added after the field is filled, so that setting the stored name does not run this
        // listener.
        field->onValueChanged.AddListener([this] { OnNameChanged(); });
    }
    ShowState();
}

void UIBoardSetting::ShowState() {
    // Reads the player's own choice, off when never set, and not TakingPart(), so the knob stays
    // on even while consent is still needed.
    const bool on = ov::Engine::Get().prefs().GetInt(LeaderboardManager::kTakingPartKey, 0) == 1;
    if (ov::Button* knob = takePartBtn.Get()) {
        ov::GameObject& o = knob->gameObject();
        o.SetLocalPosition({on ? kKnobX : -kKnobX, o.localPosition().y, o.localPosition().z});
    }
    if (ov::Image* img = takePartImg.Get()) img->sprite = on ? onSP : offSP;
    if (ov::Text* label = takePartLabel.Get()) {
        label->text = on ? "ON" : "OFF";
        label->color = on ? ov::Color{1, 1, 1, 1} : ov::Color{0.5f, 0.5f, 0.5f, 1};
    }
    const ov::InputField* field = nameField.Get();
    const std::string typed = field ? field->text : LeaderboardManager::Name();
    std::string note;
    // The typed text is judged, not the stored name, so a refused name shows its problem while it
    // is still in the field. A name problem comes before the consent note, and that before the
    // plain on or off note.
    if (const std::optional<std::string> problem = DisplayName::Problem(typed))
        note = typed.empty() ? Phrase("BoardNameNeeded") : *problem;
    else if (on && !LeaderboardManager::TakingPart())
        note = Phrase("BoardConsentNeeded");
    else
        note = Phrase(on ? "BoardOnNote" : "BoardOffNote");
    if (ov::Text* t = noteTxt.Get()) t->text = note;
}

void UIBoardSetting::OnTakePartClick() {
    // The same read as in ShowState, so a click reverses what the knob shows.
    const bool on = ov::Engine::Get().prefs().GetInt(LeaderboardManager::kTakingPartKey, 0) == 1;
    LeaderboardManager::SetTakingPart(!on);
    ShowState();
}

void UIBoardSetting::OnNameChanged() {
    // Stored only when it follows the rule: the boards never show a half-typed or refused name.
    if (const ov::InputField* field = nameField.Get()) LeaderboardManager::SetName(field->text);
    ShowState();
}

// Nothing is saved here: the switch and each accepted name were stored when they changed.
void UIBoardSetting::OnCloseClick() {
    if (Gamemanager* gm = Gamemanager::Instance())
        if (UIManager* ui = gm->UIManagerComp.Get()) ui->CloseUIBoardSetting();
}

OV_REGISTER_COMPONENT(UIBoardSetting, [](ov::TypeBuilder<UIBoardSetting>& t) {
    t.Field("takePartBtn", &UIBoardSetting::takePartBtn)
        .Field("takePartImg", &UIBoardSetting::takePartImg)
        .Field("takePartLabel", &UIBoardSetting::takePartLabel)
        .Field("nameField", &UIBoardSetting::nameField)
        .Field("noteTxt", &UIBoardSetting::noteTxt)
        .Field("onSP", &UIBoardSetting::onSP)
        .Field("offSP", &UIBoardSetting::offSP);
    t.Method("OnTakePartClick", &UIBoardSetting::OnTakePartClick)
        .Method("OnNameChanged", &UIBoardSetting::OnNameChanged)
        .Method("OnCloseClick", &UIBoardSetting::OnCloseClick);
});
