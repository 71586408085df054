#pragma once
// The one long-lived owner of the state of play: the current level and player, the two flags
// every mover checks, and the transitions between home, ready, running, game over and finished.
#include <memory>
#include <string>

#include "foundation/MonoSingleton.h"
#include "scene/GameObject.h"
#include "base/Math.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {
class IdentityCore;
class Template;
}  // namespace ov

class UIManager;
class PopUpTipsManager;
class EffectManager;
class VibrationManager;
class BuffManager;
class PrivacyController;
class LevelController;
class PlayerController;
class GhostManager;
class LeaderboardManager;

class Gamemanager : public MonoSingleton<Gamemanager> {
    OV_COMPONENT(Gamemanager)
public:
    std::shared_ptr<const ov::Template> PlayerTemplate;
    ov::Handle<ov::GameObject> playerGo;
    ov::Handle<PlayerController> playerController;
    ov::Handle<ov::GameObject> cameraRoot;
    ov::Handle<ov::GameObject> GridRoot;
    std::shared_ptr<const ov::Template> LevelTemplate;
    ov::Handle<ov::GameObject> levelGo;
    ov::Handle<LevelController> levelController;
    ov::Handle<UIManager> UIManagerComp;
    ov::Handle<PopUpTipsManager> PopUpTipsManagerComp;
    ov::Handle<EffectManager> EffectManagerComp;
    ov::Handle<::VibrationManager> VibrationManager;
    ov::Handle<BuffManager> BuffManagerComp;
    /// The ghost of the best run; made by the game manager on its own object.
    ov::Handle<GhostManager> GhostManagerComp;
    ov::Handle<LeaderboardManager> LeaderboardManagerComp;
    ov::Handle<PrivacyController> PrivacyControllerComp;
    /// The identity service's core component on "UserAuthPrefab".
    ov::Handle<ov::IdentityCore> IdentityCoreComp;
    ov::Handle<ov::GameObject> UILoadingRoot;
    ov::Handle<ov::GameObject> AntiAddictionApiGo;
    ov::Handle<ov::GameObject> UserAuthRoot;
    ov::Handle<ov::GameObject> UseAuthBG;
    ov::Handle<ov::GameObject> AccountBtn;
    bool gameStart = false;
    bool isGamePause = false;
    int currentLevel = 1;
    int beginIndex = 0;
    int endIndex = 0;
    /// How far the last run got, in percent of the way to the door (set when it ends).
    int lastRunPercent = 0;

    /// Phrase of the toast shown when a level's template is missing or broken.
    static constexpr const char* kLevelLoadFailedKey = "LevelLoadFailedTips";
    /// Said instead when the language's table lacks that phrase.
    static constexpr const char* kLevelLoadFailedFallback = "This level could not be loaded.";

    void InitLanguage();
    void InitListener();
    void EnterLevelChoose();
    void SetCurrentLevel(int curLevel);
    void LoadLevel();
    /// The template of LEVEL: a shipped level's file, or a made level's text in the library.
    static std::string LevelResourcePath(int level);
    /// Starts LEVEL from the menus, as a click on an open level of the level screen does: the
    /// level loads and the menu screens over it close.
    void PlayLevelFromMenus(int level);
    /// Has the pictures of LEVEL made in the background while the menus (or the level complete
    /// screen) are up, so that a click on it shows it at once (a window only: nothing at all
    /// changes in a headless run). Nothing during a run, nor for the level planned last.
    void PrepareLevelAhead(int level);
    /// The level a player in the menus most likely plays next: the one after the level played
    /// last while it is open, else the furthest open level.
    int LikelyNextLevel() const;
    void GameStart();
    void GameOver();
    void LevelFinish();
    /// Stops the HUD's run timer (the door and a game over stop the recorded time).
    void PauseRunTimer();
    /// Moves the HUD's progress bar to PROGRESS (0 at the start, 1 at the door).
    void ShowLevelProgress(float progress);
    /// The run against its ghost at the checkpoint just passed, on the HUD.
    void ShowCheckpointSplit();
    void ReLoadLevel();
    void NextLevel();
    void ComeBackHome();
    void DestroyLevelAndPlayer();
    void ClearSFXAndFX();
    void ResetCameraPos();
    void ResetStatus();
    void SetNextSectionCameraPos(ov::Vec3 addCameraPos);
    int GetOpenLevel();
    LevelController* GetLevelController();
    PlayerController* GetPlayerController();
    void SetPipl(bool isPipl);
    /// Whether the last SetPipl switched the identity objects on (false before any).
    bool IsPiplOn() const { return piplOn_; }
    void OnLogin();
    void OnLogOut();
    void SetAccountBtn(bool isShow);
    void DealAntiAddiction(const std::string& title, const std::string& msg, const std::string& content, int type,
                           const std::string& traceId, const std::string& ruleName);
    void OnKickOff();
    /// Holds a run in progress on the pause screen when the window loses focus or is minimised;
    /// menus and a paused, ended or not yet started run are left alone.
    void PauseOnFocusLoss();
    /// How far the player is through the level now, 0 to 1: the sections passed, and the way
    /// across the current one from the left of the screen to its checkpoint.
    float RunProgress();
    void Init() {}
    void SetAdMuted(bool /*isMuted*/) {}

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool piplOn_ = false;
    int aheadLevel_ = 0;  // the level whose pictures were planned last
    bool playedAny_ = false;
    int playedLevel_ = 0;  // the level whose template was loaded last
    int loginListener_ = 0;
    int logoutListener_ = 0;
};
