/*
 * Connects the login form and account menu to the identity service. Clicks only ask the service to
 * log in or out; the screen changes when the service calls the session listener, which runs
 * Refresh and then raises loginEvent or logoutEvent. The service is looked up anew at each use,
 * and without one the component stays in its logged-out state.
 */
#include "services/IdentityCore.h"

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "text/Localization.h"
#include "base/Log.h"
#include "services/IdentityService.h"
#include "ui/InputField.h"
#include "ui/LocalizedText.h"
#include "ui/Text.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {

// Shows PHRASE on LABEL through its LocalizedText when it has one, so a language change follows.
void ShowPhrase(Text* label, const std::string& phrase) {
    if (!label) return;
    if (LocalizedText* loc = label->gameObject().GetComponent<LocalizedText>()) {
        loc->SetKey(phrase);
    } else if (Localization* l = Engine::Get().Find<Localization>()) {
        // An empty phrase is not looked up.
        label->text = phrase.empty() ? std::string() : l->GetText(phrase);
    }
    // Blanks the label on either path, whatever the LocalizedText shows for an empty key.
    if (phrase.empty()) label->text.clear();
}

}  // namespace

bool IdentityCore::IsLoggedIn() const {
    const IdentityService* service = Engine::Get().Find<IdentityService>();
    return service && service->IsLoggedIn();
}

void IdentityCore::OnCreate() {
    if (IdentityService* service = Engine::Get().Find<IdentityService>()) {
        // The listener holds a handle, not this: the service calls a copy of its list, so a core
        // removed during that round can still be called.
        Handle<IdentityCore> self(this);
        listener_ = service->AddSessionListener([self](bool loggedIn) {
            if (IdentityCore* core = self.Get()) core->Session(loggedIn);
        });
    } else {
        Log::Info("identity: no identity service runs; nobody can log in");
    }
    // Sets the first state directly, since a session restored in the service's constructor was
    // announced before this listener existed.
    Refresh();
}

void IdentityCore::OnStart() {
    // A session kept from the last launch is a login the game has not heard of yet.
    if (IsLoggedIn()) loginEvent.Invoke();
}

void IdentityCore::OnDestroyed() {
    if (IdentityService* service = Engine::Get().Find<IdentityService>()) service->RemoveSessionListener(listener_);
}

void IdentityCore::Session(bool loggedIn) {
    // The screen is brought up to date first, so handlers of the events find it in its new state.
    Refresh();
    if (loggedIn) loginEvent.Invoke();
    else logoutEvent.Invoke();
}

void IdentityCore::Refresh() {
    const IdentityService* service = Engine::Get().Find<IdentityService>();
    const bool in = service && service->IsLoggedIn();
    if (GameObject* body = accountBody.Get()) body->SetActive(in);
    // A login never opens the menu; a logout closes it.
    if (GameObject* menu = accountMenu.Get(); menu && !in) menu->SetActive(false);
    if (in) {
        // The form keeps nothing of what was typed once it has served.
        if (InputField* f = nameField.Get()) f->SetText("");
        if (InputField* f = idField.Get()) f->SetText("");
        ShowPhrase(errorText.Get(), "");
        const bool guest = service->Kind() == AccountKind::Guest;
        ShowPhrase(accountLabel.Get(), guest ? "AuthAccountGuest" : "AuthAccountVerified");
        ShowPhrase(accountMenuLabel.Get(), guest ? "AuthMenuGuest" : "AuthMenuVerified");
    }
}

void IdentityCore::OnLoginClick() {
    IdentityService* service = Engine::Get().Find<IdentityService>();
    if (!service) return;
    const std::string name = nameField ? nameField->text : std::string();
    const std::string id = idField ? idField->text : std::string();
    std::string phrase;
    // Only a refusal is handled here. A successful login has already run Session through the
    // listener, which cleared the form and any old error.
    if (!service->LoginRealName(name, id, &phrase)) ShowPhrase(errorText.Get(), phrase);
}

void IdentityCore::OnGuestClick() {
    if (IdentityService* service = Engine::Get().Find<IdentityService>()) service->LoginGuest();
}

void IdentityCore::OnAccountClick() {
    if (GameObject* menu = accountMenu.Get()) menu->SetActive(!menu->ActiveSelf());
}

void IdentityCore::OnLogoutClick() {
    // Closed before the logout, so the menu goes away even when no service runs.
    if (GameObject* menu = accountMenu.Get()) menu->SetActive(false);
    if (IdentityService* service = Engine::Get().Find<IdentityService>()) service->Logout();
}

OV_REGISTER_COMPONENT(IdentityCore, [](TypeBuilder<IdentityCore>& t) {
    t.Field("nameField", &IdentityCore::nameField)
        .Field("idField", &IdentityCore::idField)
        .Field("errorText", &IdentityCore::errorText)
        .Field("accountBody", &IdentityCore::accountBody)
        .Field("accountLabel", &IdentityCore::accountLabel)
        .Field("accountMenu", &IdentityCore::accountMenu)
        .Field("accountMenuLabel", &IdentityCore::accountMenuLabel)
        .Method("OnLoginClick", &IdentityCore::OnLoginClick)
        .Method("OnGuestClick", &IdentityCore::OnGuestClick)
        .Method("OnAccountClick", &IdentityCore::OnAccountClick)
        .Method("OnLogoutClick", &IdentityCore::OnLogoutClick);
});

}  // namespace ov
