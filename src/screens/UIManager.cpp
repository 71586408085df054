/*
 * Opens and closes the game's screens, each kept in a slot of its own that holds the object made
 * from its template. The public methods go through Show and Close, which rely on Shown to tell an
 * open screen from an empty slot or one on its way out, so repeated calls are harmless. Some add a
 * side effect: game over, level complete and pause hold the level beneath them, while the home,
 * chapter and settings screens switch the login interface or the account button. ShowUIMain may
 * also lead back to the editor or the shared list.
 */
#include "screens/UIManager.h"

#include "core/Gamemanager.h"
#include "core/LeaderboardManager.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "screens/UIAntiAddictionTips.h"
#include "screens/UILevelMain.h"
#include "editor/EditorSession.h"
#include "templates/TypeRegistry.h"

namespace {

// Template paths, one for each slot; a screen is built from its path afresh each time it is
// opened.
constexpr const char* kUIStart = "Prefabs/UI/UIStart";
constexpr const char* kUIGameOver = "Prefabs/UI/UIGameOver";
constexpr const char* kUILevelFinish = "Prefabs/UI/UILevelFinish";
constexpr const char* kUIMain = "Prefabs/UI/UIMain";
constexpr const char* kUILevelChoose = "Prefabs/UI/UILevelChoose";
constexpr const char* kUILevelChooseDetail = "Prefabs/UI/UILevelChooseDetail";
constexpr const char* kUISetting = "Prefabs/UI/UISetting";
constexpr const char* kUIBoardSetting = "Prefabs/UI/UIBoardSetting";
constexpr const char* kUILevelMain = "Prefabs/UI/UILevelMain";
constexpr const char* kUILevelPause = "Prefabs/UI/UILevelPause";
constexpr const char* kUILoading = "Prefabs/UI/UILoading";
constexpr const char* kUINetError = "Prefabs/UI/UINetError";
constexpr const char* kUIAntiAddictionTips = "Prefabs/UI/UIAntiAddictionTips";
constexpr const char* kUIEditor = "Prefabs/UI/UIEditor";
constexpr const char* kUIMadeLevels = "Prefabs/UI/UIMadeLevels";
constexpr const char* kUISharedLevels = "Prefabs/UI/UISharedLevels";

void SetActiveIfPresent(const ov::Handle<ov::GameObject>& object, bool active) {
    if (ov::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void UIManager::OnCreate() {
    // Looked up once and then passed as the parent by nearly all the Show methods. If nothing is
    // found the handle stays empty and the parent is null.
    UICanvas = gameObject().scene().Find("UICanvas");
    if (!UICanvas) ov::Log::Info("UIManager: the scene has no object \"UICanvas\"; screens go to the scene root");
}

// Every question of whether a screen is open goes through here and not through the bare handle.
// That lets a screen be closed and opened again within one frame: the old object no longer counts,
// and Show puts the new one in its slot.
ov::GameObject* UIManager::Shown(const ov::Handle<ov::GameObject>& slot) {
    ov::GameObject* o = slot.Get();
    // A screen closed earlier in this frame lives until the frame ends, but it is closed.
    return o && !o->IsDestroying() ? o : nullptr;
}

// Returns true only when this call made the screen, and false when it was already open or its
// template did not load. Callers with a side effect test the result, so the effect goes with a
// real opening.
bool UIManager::Show(ov::Handle<ov::GameObject>& slot, const char* path, ov::GameObject* parent) {
    if (Shown(slot)) return false;
    // A template that does not load is logged by the library; the slot simply stays empty.
    slot = ov::Engine::Get().templates().Instantiate(path, gameObject().scene(), parent);
    return static_cast<bool>(slot);
}

// Leaves the slot as it is: from here on Shown sees the object as being destroyed, so a second
// Close in the same frame returns false and does not destroy it twice.
bool UIManager::Close(ov::Handle<ov::GameObject>& slot) {
    ov::GameObject* o = Shown(slot);
    if (!o) return false;
    o->scene().Destroy(o);
    return true;
}

void UIManager::ShowUIEditor() { Show(UIEditorGo, kUIEditor, UICanvas.Get()); }
void UIManager::CloseUIEditor() { Close(UIEditorGo); }
void UIManager::ShowUIMadeLevels() { Show(UIMadeLevelsGo, kUIMadeLevels, UICanvas.Get()); }
void UIManager::CloseUIMadeLevels() { Close(UIMadeLevelsGo); }
void UIManager::ShowUISharedLevels() { Show(UISharedLevelsGo, kUISharedLevels, UICanvas.Get()); }
void UIManager::CloseUISharedLevels() { Close(UISharedLevelsGo); }
void UIManager::ShowUIStart() { Show(UIStartGo, kUIStart, UICanvas.Get()); }
void UIManager::CloseUIStart() { Close(UIStartGo); }
void UIManager::ShowUIGameOver() {
    Show(UIGameOverGo, kUIGameOver, UICanvas.Get());
    // Has to follow Show, because the hold is worked out from the slots as they are at that
    // moment; the same goes for each Close below.
    HoldLevelWhileCovered();
}
void UIManager::CloseUIGameOver() {
    Close(UIGameOverGo);
    HoldLevelWhileCovered();
}
void UIManager::ShowUILevelFinish() {
    Show(UILevelFinishGo, kUILevelFinish, UICanvas.Get());
    HoldLevelWhileCovered();
}
void UIManager::CloseUILevelFinish() {
    Close(UILevelFinishGo);
    HoldLevelWhileCovered();
}

// Works out the hold from scratch out of the three covering screens, so the order in which they
// open and close does not matter. If pause closes while game over is still up, covered stays true
// and the level remains held; the release comes when the last of the three closes. A screen closed
// just before the call already counts as gone. Settings and the HUD are not among them and do not
// affect the hold.
void UIManager::HoldLevelWhileCovered() {
    const bool covered = Shown(UIGameOverGo) || Shown(UILevelFinishGo) || Shown(UILevelPauseGo);
    if (!covered) {
        levelHold_.Release();
    } else if (Gamemanager* gm = Gamemanager::Instance()) {
        levelHold_.Hold({gm->levelGo.Get(), gm->playerGo.Get()});
    }
}

void UIManager::ShowUIMain() {
    // Checked before the detours, so a call with the home screen already open does not use up the
    // flying or backToList flag.
    if (Shown(UIMainGo)) return;
    // A test flight ends where it began: in the editor, with the level as it was.
    if (EditorSession& editor = EditorSession::Current(); editor.flying) {
        // Cleared at once, so the detour is taken a single time and the next call can reach the
        // home screen. The return also skips the login interface and the account button.
        editor.flying = false;
        ShowUIEditor();
        return;
    }
    // So does a shared level played from its list: on the list.
    if (Gamemanager* gm = Gamemanager::Instance(); gm && gm->LeaderboardManagerComp)
        if (SharedLevels& shared = gm->LeaderboardManagerComp->Shared(); shared.backToList) {
            // Works once, like the flying flag. As the editor is tested first, a test flight wins
            // if both flags are set, and this one waits for the next call.
            shared.backToList = false;
            ShowUISharedLevels();
            return;
        }
    // The identity service's login interface belongs to the home screen, and only to players
    // under PIPL: elsewhere it would stand in front of the home screen for nothing.
    if (Gamemanager* gm = Gamemanager::Instance(); gm && gm->IsPiplOn()) {
        SetActiveIfPresent(gm->UserAuthRoot, true);
        SetActiveIfPresent(gm->AccountBtn, true);
    }
    Show(UIMainGo, kUIMain, UICanvas.Get());
}

void UIManager::CloseUIMain() {
    // With no home screen open, a stray call must leave the login interface alone.
    if (!Shown(UIMainGo)) return;
    if (Gamemanager* gm = Gamemanager::Instance()) SetActiveIfPresent(gm->UserAuthRoot, false);
    Close(UIMainGo);
}

void UIManager::ShowUILevelChoose() {
    // The account button is hidden only when the screen has really opened; if the template fails
    // to load, the button stays as it was.
    if (!Show(UILevelChooseGo, kUILevelChoose, UICanvas.Get())) return;
    if (Gamemanager* gm = Gamemanager::Instance()) gm->SetAccountBtn(false);
}

void UIManager::CloseUILevelChoose() { Close(UILevelChooseGo); }
void UIManager::ShowUILevelChooseDetail() { Show(UILevelChooseDetailGo, kUILevelChooseDetail, UICanvas.Get()); }
void UIManager::CloseUILevelChooseDetail() { Close(UILevelChooseDetailGo); }

void UIManager::ShowUISetting() {
    if (!Show(UISettingGo, kUISetting, UICanvas.Get())) return;
    if (Gamemanager* gm = Gamemanager::Instance()) gm->SetAccountBtn(false);
}

void UIManager::CloseUISetting() {
    // Without this check a call with no settings open would still turn the account button on
    // whenever the home screen is up.
    if (!Shown(UISettingGo)) return;
    // Back on the home screen the account button returns; over the pause screen it stays hidden.
    if (Shown(UIMainGo))
        if (Gamemanager* gm = Gamemanager::Instance()) gm->SetAccountBtn(true);
    Close(UISettingGo);
}

void UIManager::ShowUIBoardSetting() { Show(UIBoardSettingGo, kUIBoardSetting, UICanvas.Get()); }
void UIManager::CloseUIBoardSetting() { Close(UIBoardSettingGo); }

void UIManager::ShowUILevelMain() { Show(UILevelMainGo, kUILevelMain, UICanvas.Get()); }
void UIManager::CloseUILevelMain() { Close(UILevelMainGo); }
void UIManager::ShowUILevelPause() {
    Show(UILevelPauseGo, kUILevelPause, UICanvas.Get());
    // The pause slot is one of the three that hold the level. The run timer is not stopped here
    // but by the pause screen's own OnStart.
    HoldLevelWhileCovered();
}
void UIManager::CloseUILevelPause() {
    Close(UILevelPauseGo);
    HoldLevelWhileCovered();
}

void UIManager::ShowUILoading() {
    // Returns early so that a repeated call does not look up the root and log its absence again.
    // The overlay hangs under the game manager's loading root and not under UICanvas; a missing
    // root is logged, and the overlay is still shown.
    if (Shown(UILoading)) return;
    Gamemanager* gm = Gamemanager::Instance();
    ov::GameObject* root = gm ? gm->UILoadingRoot.Get() : nullptr;
    if (!root) ov::Log::Info("UIManager: no loading root (\"LoadingCanvas/LoadingMiddle\"); the loading overlay goes to the scene root");
    Show(UILoading, kUILoading, root);
}

void UIManager::CloseUILoading() { Close(UILoading); }
void UIManager::ShowUINetError() { Show(UINetError, kUINetError, UICanvas.Get()); }
void UIManager::CloseUINetError() { Close(UINetError); }
void UIManager::ShowUIAntiAddictionTips() { Show(UIAntiAddictionTipsGo, kUIAntiAddictionTips, UICanvas.Get()); }
void UIManager::CloseUIAntiAddictionTips() { Close(UIAntiAddictionTipsGo); }

// Gives null when the HUD was never opened, is closing or lacks the component, so callers have to
// check. The level complete screen reads its run time through this, and the pause screen stops and
// resumes the timer through it.
UILevelMain* UIManager::GetUILevelMainComp() const {
    ov::GameObject* o = Shown(UILevelMainGo);
    return o ? o->GetComponent<UILevelMain>() : nullptr;
}

UIAntiAddictionTips* UIManager::GetUIAntiAddictionTipsComp() const {
    ov::GameObject* o = Shown(UIAntiAddictionTipsGo);
    return o ? o->GetComponent<UIAntiAddictionTips>() : nullptr;
}

// The strings are the names used for lookup, so renaming a member in C++ does not rename it for
// the templates and scripts that refer to it. The two component getters are not registered and can
// be reached from C++ only.
OV_REGISTER_COMPONENT(UIManager, [](ov::TypeBuilder<UIManager>& t) {
    t.Field("UIStartGo", &UIManager::UIStartGo)
        .Field("UIGameOverGo", &UIManager::UIGameOverGo)
        .Field("UILevelFinishGo", &UIManager::UILevelFinishGo)
        .Field("UIMainGo", &UIManager::UIMainGo)
        .Field("UILevelChooseGo", &UIManager::UILevelChooseGo)
        .Field("UILevelChooseDetailGo", &UIManager::UILevelChooseDetailGo)
        .Field("UISettingGo", &UIManager::UISettingGo)
        .Field("UILevelMainGo", &UIManager::UILevelMainGo)
        .Field("UILevelPauseGo", &UIManager::UILevelPauseGo)
        .Field("UICanvas", &UIManager::UICanvas)
        .Field("UILoading", &UIManager::UILoading)
        .Field("UINetError", &UIManager::UINetError)
        .Field("UIAntiAddictionTipsGo", &UIManager::UIAntiAddictionTipsGo);
    // Screens and the driver reach these by name (buttons bound in templates, scripted flows).
    t.Method("ShowUIStart", &UIManager::ShowUIStart)
        .Method("CloseUIStart", &UIManager::CloseUIStart)
        .Method("ShowUIGameOver", &UIManager::ShowUIGameOver)
        .Method("CloseUIGameOver", &UIManager::CloseUIGameOver)
        .Method("ShowUILevelFinish", &UIManager::ShowUILevelFinish)
        .Method("CloseUILevelFinish", &UIManager::CloseUILevelFinish)
        .Method("ShowUIMain", &UIManager::ShowUIMain)
        .Method("CloseUIMain", &UIManager::CloseUIMain)
        .Method("ShowUILevelChoose", &UIManager::ShowUILevelChoose)
        .Method("CloseUILevelChoose", &UIManager::CloseUILevelChoose)
        .Method("ShowUILevelChooseDetail", &UIManager::ShowUILevelChooseDetail)
        .Method("CloseUILevelChooseDetail", &UIManager::CloseUILevelChooseDetail)
        .Method("ShowUISetting", &UIManager::ShowUISetting)
        .Method("CloseUISetting", &UIManager::CloseUISetting)
        .Method("ShowUIBoardSetting", &UIManager::ShowUIBoardSetting)
        .Method("CloseUIBoardSetting", &UIManager::CloseUIBoardSetting)
        .Method("ShowUILevelMain", &UIManager::ShowUILevelMain)
        .Method("CloseUILevelMain", &UIManager::CloseUILevelMain)
        .Method("ShowUILevelPause", &UIManager::ShowUILevelPause)
        .Method("CloseUILevelPause", &UIManager::CloseUILevelPause)
        .Method("ShowUILoading", &UIManager::ShowUILoading)
        .Method("CloseUILoading", &UIManager::CloseUILoading)
        .Method("ShowUINetError", &UIManager::ShowUINetError)
        .Method("CloseUINetError", &UIManager::CloseUINetError)
        .Method("ShowUIAntiAddictionTips", &UIManager::ShowUIAntiAddictionTips)
        .Method("CloseUIAntiAddictionTips", &UIManager::CloseUIAntiAddictionTips)
        .Method("ShowUIEditor", &UIManager::ShowUIEditor)
        .Method("CloseUIEditor", &UIManager::CloseUIEditor)
        .Method("ShowUIMadeLevels", &UIManager::ShowUIMadeLevels)
        .Method("CloseUIMadeLevels", &UIManager::CloseUIMadeLevels)
        .Method("ShowUISharedLevels", &UIManager::ShowUISharedLevels)
        .Method("CloseUISharedLevels", &UIManager::CloseUISharedLevels);
});
