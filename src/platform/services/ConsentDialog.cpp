/*
 * Collects a consent dialog's elements in the order they are appended and hands the dialog to
 * MobileServices to be shown. The outcome comes back through the Report methods, which journal
 * completion or dismissal and notify the listeners.
 */
#include "services/ConsentDialog.h"

#include "engine/Engine.h"
#include "services/MobileServices.h"
#include "services/ServiceEvents.h"

namespace ov {

void ConsentDialog::AppendText(std::string markup) {
    Element e;
    e.kind = Element::Kind::Text;
    e.text = std::move(markup);
    elements_.push_back(std::move(e));
}

void ConsentDialog::AppendToggle(Toggle toggle) {
    Element e;
    e.kind = Element::Kind::Toggle;
    e.toggle = std::move(toggle);
    elements_.push_back(std::move(e));
}

void ConsentDialog::AppendButton(Button button) {
    Element e;
    e.kind = Element::Kind::Button;
    e.button = std::move(button);
    elements_.push_back(std::move(e));
}

// Returns false, changing nothing, when the dialog is already showing or no MobileServices runs.
bool ConsentDialog::Show(bool dismissible) {
    MobileServices* services = Engine::Get().Find<MobileServices>();
    if (showing_ || !services) return false;
    // Set before OpenDialog, so an outcome reported during that call is not overwritten
    // afterwards.
    showing_ = true;
    dismissible_ = dismissible;
    services->OpenDialog(*this);
    return true;
}

void ConsentDialog::ReportToggle(const std::string& id, bool isOn) { onToggleStateUpdated.Invoke(this, id, isOn); }

void ConsentDialog::ReportCompleted(const Results& results) {
    // Cleared before the listeners run, so one of them may call Show again.
    showing_ = false;
    std::vector<std::string> args{results.buttonId};
    for (const auto& [id, on] : results.toggleValues) args.push_back(id + "=" + (on ? "on" : "off"));
    ServiceEvents::Record("consent dialog completed", std::move(args));
    onCompleted.Invoke(this, results);
}

void ConsentDialog::ReportDismissed() {
    showing_ = false;
    ServiceEvents::Record("consent dialog dismissed");
    onDismissed.Invoke(this);
}

}  // namespace ov
