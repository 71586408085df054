#pragma once
// The leaderboard settings: whether the player takes part (off until they turn it on) and the
// name the boards show, checked as it is typed. Taking part needs a name of the rule; the note
// says what is missing or wrong. Opened from the settings screen and from the leaderboard.
#include <string>

#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {
class Button;
class Image;
class InputField;
class Text;
}  // namespace ov

class UIBoardSetting : public ov::Component {
    OV_COMPONENT(UIBoardSetting)
public:
    ov::Handle<ov::Button> takePartBtn;
    ov::Handle<ov::Image> takePartImg;
    ov::Handle<ov::Text> takePartLabel;
    ov::Handle<ov::InputField> nameField;
    ov::Handle<ov::Text> noteTxt;
    std::string onSP = "Sprites/UI/toggle_on";
    std::string offSP = "Sprites/UI/toggle_off";

    void OnTakePartClick();
    void OnNameChanged();
    void OnCloseClick();

protected:
    void OnStart() override;

private:
    void ShowState();
};
