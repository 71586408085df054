#pragma once
// Creates and removes the game's screens. A screen exists exactly while it is shown: its show
// operation makes an instance of its template as the last child of the UI canvas (so the newest
// screen is drawn on top), its close operation destroys it. Showing a present screen and closing
// an absent one do nothing. Slots are handles, so a destroyed screen reads as absent.
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "core/LevelMotionHold.h"

class UILevelMain;
class UIAntiAddictionTips;

class UIManager : public ov::Component {
    OV_COMPONENT(UIManager)
public:
    ov::Handle<ov::GameObject> UIStartGo;
    ov::Handle<ov::GameObject> UIGameOverGo;
    ov::Handle<ov::GameObject> UILevelFinishGo;
    ov::Handle<ov::GameObject> UIMainGo;
    ov::Handle<ov::GameObject> UILevelChooseGo;
    ov::Handle<ov::GameObject> UILevelChooseDetailGo;
    ov::Handle<ov::GameObject> UISettingGo;
    ov::Handle<ov::GameObject> UIBoardSettingGo;
    ov::Handle<ov::GameObject> UILevelMainGo;
    ov::Handle<ov::GameObject> UILevelPauseGo;
    /// The parent of every screen but the loading overlay; found by name when the manager is created.
    ov::Handle<ov::GameObject> UICanvas;
    ov::Handle<ov::GameObject> UILoading;
    ov::Handle<ov::GameObject> UINetError;
    ov::Handle<ov::GameObject> UIAntiAddictionTipsGo;
    ov::Handle<ov::GameObject> UIEditorGo;
    ov::Handle<ov::GameObject> UIMadeLevelsGo;
    ov::Handle<ov::GameObject> UISharedLevelsGo;

    void ShowUIStart();
    void CloseUIStart();
    void ShowUIGameOver();
    void CloseUIGameOver();
    void ShowUILevelFinish();
    void CloseUILevelFinish();
    void ShowUIMain();
    void CloseUIMain();
    void ShowUILevelChoose();
    void CloseUILevelChoose();
    void ShowUILevelChooseDetail();
    void CloseUILevelChooseDetail();
    void ShowUISetting();
    void CloseUISetting();
    /// The leaderboard settings, over whichever screen opened them.
    void ShowUIBoardSetting();
    void CloseUIBoardSetting();
    void ShowUILevelMain();
    void CloseUILevelMain();
    void ShowUILevelPause();
    void CloseUILevelPause();
    void ShowUILoading();
    void CloseUILoading();
    void ShowUINetError();
    void CloseUINetError();
    void ShowUIAntiAddictionTips();
    void CloseUIAntiAddictionTips();
    /// The level editor and the list of made levels ("Create" on the home screen).
    void ShowUIEditor();
    void CloseUIEditor();
    void ShowUIMadeLevels();
    void CloseUIMadeLevels();
    /// The levels players published ("Shared levels", from "My levels").
    void ShowUISharedLevels();
    void CloseUISharedLevels();

    /// The HUD of the shown in-level screen, or null when it is not shown.
    UILevelMain* GetUILevelMainComp() const;
    /// The anti-addiction notice being shown, or null.
    UIAntiAddictionTips* GetUIAntiAddictionTipsComp() const;

    /// The screen in SLOT when it is shown: null when it never was, is destroyed or is going away.
    static ov::GameObject* Shown(const ov::Handle<ov::GameObject>& slot);

protected:
    void OnCreate() override;

private:
    /// The level holds still while the pause, game over or level complete screen is up.
    void HoldLevelWhileCovered();
    LevelMotionHold levelHold_;
    /// True when the slot was empty and now holds a new instance of the template at PATH.
    bool Show(ov::Handle<ov::GameObject>& slot, const char* path, ov::GameObject* parent);
    /// True when the slot held a screen, which is now being destroyed.
    static bool Close(ov::Handle<ov::GameObject>& slot);
};
