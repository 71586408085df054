/*
 * Passes the home screen's clicks on to the game manager and the UI manager: play and create leave
 * the home screen, settings opens over it. Without a game manager a click does nothing.
 */
#include "screens/UIMain.h"

#include "core/Gamemanager.h"
#include "screens/UIManager.h"
#include "templates/TypeRegistry.h"

void UIMain::OnStart() {
    // The listener holds a handle and not this, so a click after the screen is gone finds nothing
    // to call.
    ov::Handle<UIMain> self(this);
    if (ov::Button* play = PlayBtn.Get())
        play->onClick.AddListener([self] {
            if (UIMain* m = self.Get()) m->OnPlayBtnClick();
        });
}

void UIMain::OnPlayBtnClick() {
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    gm->EnterLevelChoose();
    if (UIManager* ui = gm->UIManagerComp.Get()) ui->CloseUIMain();
}

void UIMain::OnCreateClick() {
    Gamemanager* gm = Gamemanager::Instance();
    UIManager* ui = gm ? gm->UIManagerComp.Get() : nullptr;
    if (!ui) return;
    ui->ShowUIMadeLevels();
    ui->CloseUIMain();
}

void UIMain::OnSettingClcik() {
    Gamemanager* gm = Gamemanager::Instance();
    // The home screen stays open, which is how CloseUISetting knows to bring the account button
    // back.
    if (UIManager* ui = gm ? gm->UIManagerComp.Get() : nullptr) ui->ShowUISetting();
}

OV_REGISTER_COMPONENT(UIMain, [](ov::TypeBuilder<UIMain>& t) {
    t.Field("PlayBtn", &UIMain::PlayBtn)
        .Field("lblLanguage", &UIMain::lblLanguage)
        .Method("OnPlayBtnClick", &UIMain::OnPlayBtnClick)
        .Method("OnSettingClcik", &UIMain::OnSettingClcik)
        .Method("OnCreateClick", &UIMain::OnCreateClick);
});
