#include "screens/UILevelPause.h"

#include "core/Gamemanager.h"
#include "core/PlayerController.h"
#include "screens/UILevelMain.h"
#include "screens/UIManager.h"
#include "templates/TypeRegistry.h"

namespace {

UIManager* Screens() {
    Gamemanager* gm = Gamemanager::Instance();
    return gm ? gm->UIManagerComp.Get() : nullptr;
}

UILevelMain* Hud() {
    UIManager* ui = Screens();
    return ui ? ui->GetUILevelMainComp() : nullptr;
}

}  // namespace

void UILevelPause::OnStart() {
    // The pause button only holds the player; the clock stops here, once this screen is up.
    if (UILevelMain* hud = Hud()) hud->SetLevelMainTimerPause(true);
}

void UILevelPause::OnGoHomeClick() {
    if (Gamemanager* gm = Gamemanager::Instance()) gm->ComeBackHome();
    if (UIManager* ui = Screens()) ui->CloseUILevelPause();
}

void UILevelPause::OnSettingClick() {
    if (UIManager* ui = Screens()) ui->ShowUISetting();
}

void UILevelPause::OnResumeClick() {
    Gamemanager* gm = Gamemanager::Instance();
    if (gm) {
        gm->isGamePause = false;
        // Paused before the first tap: nothing runs yet, and nothing may start here.
        if (gm->gameStart) {
            if (PlayerController* player = gm->playerController.Get()) player->SetGamePause(false);
            if (UILevelMain* hud = Hud()) hud->SetLevelMainTimerPause(false);
        }
    }
    if (UIManager* ui = Screens()) ui->CloseUILevelPause();
}

void UILevelPause::OnRestartClick() {
    if (Gamemanager* gm = Gamemanager::Instance()) {
        // The run ends here: the rebuilt level waits for its tap like after a crash, and no mover
        // of the new level may see a run in progress before it.
        gm->gameStart = false;
        gm->isGamePause = false;
        gm->ReLoadLevel();
    }
    if (UIManager* ui = Screens()) ui->CloseUILevelPause();
}

OV_REGISTER_COMPONENT(UILevelPause, [](ov::TypeBuilder<UILevelPause>& t) {
    t.Method("OnGoHomeClick", &UILevelPause::OnGoHomeClick)
        .Method("OnSettingClick", &UILevelPause::OnSettingClick)
        .Method("OnResumeClick", &UILevelPause::OnResumeClick)
        .Method("OnRestartClick", &UILevelPause::OnRestartClick);
});
