#pragma once
// The level complete screen: this run's time against the stored best of the same kind (runs that
// started with a shield keep their own "easy" record), the better one stored, the next level
// opened; next, again and home. Its set-up writes the records once per shown screen.
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {
class Button;
class Text;
}  // namespace ov

class UILevelFinish : public ov::Component {
    OV_COMPONENT(UILevelFinish)
public:
    /// Hidden on the last level.
    ov::Handle<ov::Button> NextBtn;
    /// The new-record badge.
    ov::Handle<ov::GameObject> NewLogo;
    ov::Handle<ov::Text> nowTxt;
    ov::Handle<ov::Text> bestTxt;
    ov::Handle<ov::Text> easyBestText;
    /// Says which record this run counts for.
    ov::Handle<ov::Text> nowTitle;

    void NextLevel();
    void OnGoHomeClick();
    void OnAgainClick();

protected:
    void OnStart() override;
};
