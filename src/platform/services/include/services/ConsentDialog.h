#pragma once
// A consent dialog of the mobile-services package: a title, then texts (with the <b> and <a>
// markup of RichText), toggles and buttons in the order they were appended. Shown, it raises
// one of its three events: dismissed (closed without an answer, only when dismissible), completed
// (a button pressed, with every toggle's value) or toggle state updated (as the player flips one).
#include <map>
#include <string>
#include <vector>

#include "base/Math.h"
#include "ui/UIEvent.h"

namespace ov {

class ConsentDialog {
public:
    struct Toggle {
        std::string id;
        std::string title;
        std::string onDescription;
        std::string offDescription;
        /// When false, onDescription is shown whatever the state.
        bool toggleDescription = false;
        bool isOn = false;
        bool interactable = true;
    };
    struct Button {
        std::string id;
        std::string title;
        Color titleColor{1, 1, 1, 1};
        Color bodyColor{0.26f, 0.7f, 1, 1};
        bool interactable = true;
    };
    struct Element {
        enum class Kind { Text, Toggle, Button } kind = Kind::Text;
        std::string text;
        Toggle toggle;
        Button button;
    };
    struct Results {
        std::string buttonId;
        /// Every toggle's value at the press, by id.
        std::map<std::string, bool> toggleValues;
    };

    std::string title;

    void AppendText(std::string markup);
    void AppendToggle(Toggle toggle);
    void AppendButton(Button button);
    const std::vector<Element>& Elements() const { return elements_; }

    /// Shows the dialog through the mobile-services package; false when it is already showing.
    bool Show(bool dismissible);
    bool IsShowing() const { return showing_; }
    bool Dismissible() const { return dismissible_; }

    UIEvent<ConsentDialog*> onDismissed;
    UIEvent<ConsentDialog*, const Results&> onCompleted;
    UIEvent<ConsentDialog*, const std::string&, bool> onToggleStateUpdated;

    // The view reports the player's answers here.
    void ReportToggle(const std::string& id, bool isOn);
    void ReportCompleted(const Results& results);
    void ReportDismissed();
    /// The view went without an answer (the scene closed): no event, but it may be shown again.
    void ReportDismissedSilently() { showing_ = false; }

private:
    std::vector<Element> elements_;
    bool showing_ = false;
    bool dismissible_ = false;
};

}  // namespace ov
