#pragma once
// A consent dialog on screen: a light panel with the title, the texts and toggles in a scrolling
// column, the buttons below it, and a close button when the dialog is dismissible. Links in the
// texts open with the desktop's URL opener. The dialog hears every toggle flip, the pressed
// button with all toggle values, or the dismissal; the view then goes.
#include <map>
#include <string>
#include <vector>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {

class ConsentDialog;
class GameObject;
class MobileServices;
class RichText;
class Scene;
class ScrollArea;
class Toggle;

class ConsentDialogView : public Component {
    OV_COMPONENT(ConsentDialogView)
public:
    static constexpr int kSortingOrder = 900;
    /// Width of the scrolling column, in canvas units.
    static constexpr float kColumnWidth = 860;

    static ConsentDialogView* Create(Scene& scene, ConsentDialog& dialog, MobileServices& services);

    /// The toggle of an id, or null.
    Toggle* ToggleOf(const std::string& id) const;
    /// The description text of a toggle, or null.
    RichText* DescriptionOf(const std::string& id) const;
    ScrollArea* Scroll() const;
    /// Every text of the column in order (paragraphs and toggle descriptions).
    std::vector<RichText*> Texts() const;

    void PressButton(const std::string& id);
    void Dismiss();

protected:
    void OnUpdate() override { UpdateThumb(); }
    void OnDestroyed() override;

private:
    struct ToggleRow {
        std::string id;
        Handle<GameObject> row;
        Handle<Toggle> toggle;
        Handle<RichText> description;
        Handle<GameObject> knob;
        std::string onDescription, offDescription;
        bool follows = false;
    };
    void OnToggle(const std::string& id, bool isOn);
    void Restack();
    void UpdateThumb();
    void Close();

    ConsentDialog* dialog_ = nullptr;
    bool answered_ = false;
    Handle<ScrollArea> scroll_;
    Handle<GameObject> content_;
    Handle<GameObject> scrollThumb_;
    std::vector<Handle<GameObject>> column_;
    std::vector<ToggleRow> toggles_;
};

}  // namespace ov
