#pragma once
// The identity service's core component on "UserAuthPrefab": its login interface (a real-name
// form of name and resident ID number, a guest login, the account button with its log-out menu)
// and the login and logout events the game subscribes to.
#include <string>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/UIEvent.h"

namespace ov {

class GameObject;
class InputField;
class Text;

class IdentityCore : public Component {
    OV_COMPONENT(IdentityCore)
public:
    /// After a login, and after a logout.
    UIEvent<> loginEvent;
    UIEvent<> logoutEvent;

    Handle<InputField> nameField;
    Handle<InputField> idField;
    /// Why the last real-name login was refused.
    Handle<Text> errorText;
    /// Shown while logged in: the account button itself, its label, and its menu.
    Handle<GameObject> accountBody;
    Handle<Text> accountLabel;
    Handle<GameObject> accountMenu;
    Handle<Text> accountMenuLabel;

    bool IsLoggedIn() const;

    void OnLoginClick();
    void OnGuestClick();
    void OnAccountClick();
    void OnLogoutClick();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void Refresh();
    void Session(bool loggedIn);

    int listener_ = 0;
};

}  // namespace ov
