/*
 * Carries the game from the home screen through a run and back. OnCreate gathers the handles that
 * the rest reads, and OnStart shows the home screen. A run goes LoadLevel, GameStart, then
 * GameOver or LevelFinish; ReLoadLevel, NextLevel and ComeBackHome clear it away through
 * DestroyLevelAndPlayer. The methods share currentLevel, which must be set before LoadLevel, and
 * gameStart, which GameStart sets and the end of a run or the way home clears. Handles are tested
 * before use, so a missing screen or manager skips its step.
 */
#include "core/Gamemanager.h"

#include "core/AccessibilitySettings.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "core/BuffManager.h"
#include "core/CheckPoint.h"
#include "core/GhostManager.h"
#include "core/LeaderboardManager.h"
#include "core/GameDefine.h"
#include "core/LevelController.h"
#include "core/OVUtility.h"
#include "core/PlayerController.h"
#include "services/DeviceRegion.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "text/Localization.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "time/Timers.h"
#include "audio/AudioManager.h"
#include "physics/Rigidbody2D.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "services/Analytics.h"
#include "services/IdentityCore.h"
#include "presentation/EffectManager.h"
#include "presentation/VibrationManager.h"
#include "screens/UILevelMain.h"
#include "screens/UIManager.h"
#include "screens/PopUpTipsManager.h"
#include "screens/UIAntiAddictionTips.h"
#include "facades/PrivacyController.h"
#include "templates/TypeRegistry.h"

namespace {

// Accepts null and gives an empty handle, so OnCreate can pass the result of a scene search
// straight in.
template <class T>
ov::Handle<T> ComponentOf(ov::GameObject* o) {
    return ov::Handle<T>(o ? o->GetComponent<T>() : nullptr);
}

}  // namespace

// Looks everything up by its name or path in the scene, so renaming an object there leaves the
// matching handle empty. The ghost and leaderboard managers are not looked up but added to this
// object.
void Gamemanager::OnCreate() {
    ov::Engine& engine = ov::Engine::Get();
    engine.targetFrameRate = 120;
    ov::Scene& scene = engine.scene();
    cameraRoot = scene.Find("Main Camera Container");
    UIManagerComp = ComponentOf<UIManager>(scene.Find("Manager"));
    PopUpTipsManagerComp = ComponentOf<PopUpTipsManager>(scene.Find("PopUpTipsManager"));
    EffectManagerComp = ComponentOf<EffectManager>(scene.Find("Manager"));
    // The member has the same name as its type and hides it inside the class, so the type needs
    // the leading ::.
    VibrationManager = ComponentOf<::VibrationManager>(scene.Find("Manager"));
    BuffManagerComp = ComponentOf<BuffManager>(scene.Find("Manager"));
    PrivacyControllerComp = ComponentOf<PrivacyController>(scene.Find("PrivacyController"));
    UILoadingRoot = scene.Find("LoadingCanvas/LoadingMiddle");
    AntiAddictionApiGo = scene.Find("AntiAddictionApi");
    UserAuthRoot = scene.Find("UserAuthPrefab");
    // Reads UserAuthRoot, so it must come after the search that fills it.
    IdentityCoreComp = ComponentOf<ov::IdentityCore>(UserAuthRoot.Get());
    UseAuthBG = scene.Find("UserAuthPrefab/Main Canvas/UseAuthBG");
    AccountBtn = scene.Find("UserAuthPrefab/Main Canvas/Login Status/Account Button");
    GridRoot = scene.Find("Level");
    PlayerTemplate = engine.templates().Load("Prefabs/Player");
    GhostManagerComp = gameObject().AddComponent<GhostManager>();
    LeaderboardManagerComp = gameObject().AddComponent<LeaderboardManager>();
    if (ov::Input* input = ov::Engine::Get().Find<ov::Input>()) {
        // The callback stays in the input's list and may run after this component is gone, so it
        // holds a handle and tests it instead of capturing this.
        ov::Handle<Gamemanager> self(this);
        input->onWindowEvent.push_back([self](ov::WindowEvent e) {
            Gamemanager* gm = self.Get();
            if (gm && (e == ov::WindowEvent::FocusLost || e == ov::WindowEvent::Minimized)) gm->PauseOnFocusLoss();
        });
    }
}

// Gives the part of the level covered, 0 to 1: the finished sections plus the way across the
// current one. Say the camera is at x 48, so the section begins at 36, its checkpoint is at 60 and
// the player at 48: across is 0.5. In section 3 of 5 that makes (2 + 0.5) / 5 = 0.5. Returns 0
// when the level, player or camera is missing.
float Gamemanager::RunProgress() {
    const LevelController* level = levelController.Get();
    const ov::GameObject* player = playerGo.Get();
    const ov::GameObject* camera = cameraRoot.Get();
    if (!level || !player || !camera || level->totalSections <= 0) return 0;
    const int section = std::clamp(level->curSectionId, 1, level->totalSections);
    float across = 0;
    std::vector<CheckPoint*> checkpoints;
    level->gameObject().GetComponentsInChildren<CheckPoint>(checkpoints, true);
    for (const CheckPoint* cp : checkpoints) {
        if (cp->sectionId != section) continue;
        // The camera shows one section at a time; its left edge is where that section begins.
        const float from = camera->Position().x - GameDefine::HorizentalGridCount * 0.5f;
        const float to = cp->gameObject().Position().x;
        // A checkpoint at or left of the section's start would divide by zero or run backwards;
        // across then stays 0.
        if (to > from) across = std::clamp((player->Position().x - from) / (to - from), 0.0f, 1.0f);
        break;
    }
    return std::clamp((float(section - 1) + across) / float(level->totalSections), 0.0f, 1.0f);
}

// Acts only during a run that is not paused yet, so losing the focus in the menus or on the game
// over screen opens nothing.
void Gamemanager::PauseOnFocusLoss() {
    if (!gameStart || isGamePause) return;
    if (UIManager* ui = UIManagerComp.Get())
        if (UILevelMain* hud = ui->GetUILevelMainComp()) hud->ShowLevelPauseUI();
}

// The language is set before the home screen is first shown. Preparing the likely level comes
// last, with the home screen already up.
void Gamemanager::OnStart() {
    InitLanguage();
    AccessibilitySettings::ApplyShowHitboxes();
    InitListener();
    if (UIManager* ui = UIManagerComp.Get()) ui->ShowUIMain();
    PrepareLevelAhead(LikelyNextLevel());
}

void Gamemanager::InitLanguage() {
    const std::string region = ov::DeviceRegion::Current().value_or("");
    const std::string_view language = GameDefine::LanguageForRegion(region);
    if (ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>()) loc->SetLanguage(language);
}

void Gamemanager::InitListener() {
    ov::IdentityCore* core = IdentityCoreComp.Get();
    if (!core) return;
    ov::Handle<Gamemanager> self(this);
    // Old registrations are dropped first, so calling this again does not make one login run
    // OnLogin twice.
    core->loginEvent.RemoveListener(loginListener_);
    core->logoutEvent.RemoveListener(logoutListener_);
    loginListener_ = core->loginEvent.AddListener([self] {
        if (Gamemanager* gm = self.Get()) gm->OnLogin();
    });
    logoutListener_ = core->logoutEvent.AddListener([self] {
        if (Gamemanager* gm = self.Get()) gm->OnLogOut();
    });
}

// Takes both listeners off the identity core before the singleton base does its own part.
void Gamemanager::OnDestroyed() {
    if (ov::IdentityCore* core = IdentityCoreComp.Get()) {
        core->loginEvent.RemoveListener(loginListener_);
        core->logoutEvent.RemoveListener(logoutListener_);
    }
    MonoSingleton<Gamemanager>::OnDestroyed();
}

void Gamemanager::EnterLevelChoose() {
    if (UIManager* ui = UIManagerComp.Get()) ui->ShowUILevelChoose();
}

void Gamemanager::SetCurrentLevel(int curLevel) {
    if (Gamemanager* self = Instance()) self->currentLevel = curLevel;
}

// SetCurrentLevel goes first because LoadLevel takes no argument and reads currentLevel. The menus
// close only after the load.
void Gamemanager::PlayLevelFromMenus(int level) {
    SetCurrentLevel(level);
    LoadLevel();
    if (UIManager* ui = UIManagerComp.Get()) {
        ui->CloseUILevelChoose();
        ui->CloseUILevelChooseDetail();
        ui->CloseUIMain();
    }
}

// Level 7 gives "Prefabs/Level/Level7" and made level 1003 gives "Made/Level1003". Loading,
// preparing and forgetting all use this path, so they agree on the template they mean.
std::string Gamemanager::LevelResourcePath(int level) {
    // A made level's template lives only in the template library, put there by the editor.
    return (GameDefine::IsMadeLevel(level) ? "Made/Level" : "Prefabs/Level/Level") + std::to_string(level);
}

// Hands the renderer a level that will probably be played soon. Does nothing during a run, for the
// level already planned, for made levels or outside 1 to MaxLevel, so callers need not check the
// range.
void Gamemanager::PrepareLevelAhead(int level) {
    ov::Engine& engine = ov::Engine::Get();
    ov::Renderer* renderer = engine.Find<ov::Renderer>();
    if (!renderer || !renderer->prepareAhead || gameStart || level == aheadLevel_ || GameDefine::IsMadeLevel(level) ||
        level < 1 || level > GameDefine::MaxLevel)
        return;
    const ov::GameObject* container = cameraRoot.Get();
    const ov::Camera* camera = ov::Camera::Main();
    auto tpl = engine.templates().Load(LevelResourcePath(level));
    if (!container || !camera || !tpl) return;
    // Noted only once the container, camera and template are there, so an attempt that lacked one
    // of them can be repeated. LoadLevel sets it back to 0.
    aheadLevel_ = level;
    // Where LoadLevel puts the camera: its container back at the origin position.
    const ov::GameObject* above = container->Parent();
    const ov::Vec3 origin = above ? above->TransformPoint(GameDefine::OriginCameraPos) : GameDefine::OriginCameraPos;
    // Keeps the camera's offset from its container and moves it to the origin. With the container
    // at x 72 and the camera at x 73, an origin of x 0 gives x 1, however far the last run had
    // moved the container.
    const ov::Vec3 at = camera->gameObject().Position() - container->Position() + origin;
    renderer->PrepareAhead(tpl, GridRoot, at);
}

// With levels open up to 12, having played 7 suggests 8, and having played 12 suggests 12 again.
// Before any play, or after a made level, it is the highest open level.
int Gamemanager::LikelyNextLevel() const {
    const int open = std::clamp(OVUtility::GetMaxOpenLevel(), 1, GameDefine::MaxLevel);
    if (playedAny_ && !GameDefine::IsMadeLevel(currentLevel) && currentLevel + 1 <= open) return currentLevel + 1;
    return open;
}

// Builds the level and player for currentLevel and shows the start screen; the run itself waits
// for GameStart. It overwrites levelGo and playerGo without destroying what they held, so an
// earlier level must be cleared first with DestroyLevelAndPlayer.
void Gamemanager::LoadLevel() {
    aheadLevel_ = 0;  // what was planned is taken or dropped now
    // Each checkpoint of the last run moved the camera container, so it goes back before the new
    // level appears.
    ResetCameraPos();
    ResetStatus();
    ov::Engine& engine = ov::Engine::Get();
    // A shipped level's parsed file is most of a megabyte; all fifty kept would grow the game
    // through a sitting. The one played before is let go when another is played (a retry keeps
    // it); it is read again if it is played again. A made level lives only in the library.
    if (playedAny_ && playedLevel_ != currentLevel && !GameDefine::IsMadeLevel(playedLevel_))
        engine.templates().Forget(LevelResourcePath(playedLevel_));
    // Updated after the test above, which still needs the level played before.
    playedAny_ = true;
    playedLevel_ = currentLevel;
    LevelTemplate = engine.templates().Load(LevelResourcePath(currentLevel));
    ov::GameObject* level = LevelTemplate ? engine.templates().Instantiate(*LevelTemplate, engine.scene(), GridRoot.Get())
                                          : nullptr;
    levelGo = level;
    ov::GameObject* player = PlayerTemplate ? engine.templates().Instantiate(*PlayerTemplate, engine.scene()) : nullptr;
    playerGo = player;
    playerController = ComponentOf<PlayerController>(player);
    levelController = ComponentOf<LevelController>(level);
    // All four are needed: both objects and the controller on each. If one is missing, whatever
    // was created is destroyed and the handles emptied, so no half-loaded level stays behind.
    if (!level || !levelController || !player || !playerController) {
        // A broken level must not leave the player stranded: back to the home screen, where
        // every control still works. The template loader has already named a broken file.
        if (level && player)
            ov::Log::Info("level " + std::to_string(currentLevel) +
                          " cannot be played: its root or the player lacks the controller component");
        if (level) engine.scene().Destroy(level);
        if (player) engine.scene().Destroy(player);
        levelGo.Reset();
        playerGo.Reset();
        LevelTemplate.reset();
        // A retry or next level can fail while the HUD of the previous run is still open, so it is
        // closed here.
        if (UIManager* ui = UIManagerComp.Get()) ui->CloseUILevelMain();
        // Say why the level did not start, in the player's language, rather than silently
        // dropping them back on the home screen.
        if (PopUpTipsManager* tips = PopUpTipsManagerComp.Get()) {
            ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
            std::string text = loc ? loc->GetText(kLevelLoadFailedKey) : std::string();
            // A table without the phrase (logged by the localization) still gets a readable toast.
            if (text.empty()) text = kLevelLoadFailedFallback;
            tips->ShowPopUpTips(text);
        }
        // The caller (the level screen) closes the home screen right after this returns, so the
        // home screen comes back at the next frame.
        ov::Handle<UIManager> screens = UIManagerComp;
        ov::Engine::Get().timers().After(
            0, [screens] {
                if (UIManager* ui = screens.Get()) ui->ShowUIMain();
            },
            ov::TimerOptions{.owner = &gameObject()});
        return;
    }
    // Reached only with a complete level. The start screen and the HUD are both up until GameStart
    // closes the former.
    if (UIManager* ui = UIManagerComp.Get()) {
        ui->ShowUIStart();
        ui->ShowUILevelMain();
    }
    // The level's pictures are made now, while it loads, not in its first frame.
    if (ov::Renderer* renderer = engine.Find<ov::Renderer>()) renderer->PrepareTextures(*level);
}

void Gamemanager::GameStart() {
    UIManager* ui = UIManagerComp.Get();
    if (ui) ui->CloseUIStart();
    gameStart = true;
    isGamePause = false;
    // Dynamic lets the physics move the player; LevelFinish sets the body to Static again at the
    // door.
    if (PlayerController* player = playerController.Get()) player->SetRigidBodyState(ov::RigidbodyType2D::Dynamic);
    if (ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>()) audio->TriggerPlaylistClip("Loop#1");
    if (ui)
        if (UILevelMain* hud = ui->GetUILevelMainComp()) hud->StartCountTime();
    if (GhostManager* ghost = GhostManagerComp.Get()) ghost->BeginRun(currentLevel);
    if (BuffManager* buff = BuffManagerComp.Get(); buff && buff->HasDefense()) {
        // Spends one shield of this level, so 3 banked become 2. UsingDefenseBuff stays set until
        // DestroyLevelAndPlayer, which is how LevelFinish can still tell a shielded run.
        buff->DecDefenseCount();
        buff->UsingDefenseBuff = true;
    }
    // Every run started is an attempt, stored at once: a run cut short by quitting still counts.
    OVUtility::CountAttempt(currentLevel);
    if (ov::Analytics* analytics = ov::Engine::Get().Find<ov::Analytics>())
        analytics->CustomEvent("start_level", {{"level", std::to_string(currentLevel)}});
}

// Ends a failed run. The clock stops first, then the progress is read and stored, and only then
// does the player react and the game over screen open.
void Gamemanager::GameOver() {
    UIManager* ui = UIManagerComp.Get();
    if (ui)
        if (UILevelMain* hud = ui->GetUILevelMainComp()) hud->SetLevelMainTimerPause(true);
    // Read before the death reaction moves anything. A failed run never reads 100: the door was
    // not reached.
    lastRunPercent = std::min(99, static_cast<int>(RunProgress() * 100));
    // The stored value only rises: a run to 45 after an earlier 60 leaves 60.
    if (lastRunPercent > OVUtility::GetFurthest(currentLevel)) OVUtility::SetFurthest(currentLevel, lastRunPercent);
    if (GhostManager* ghost = GhostManagerComp.Get()) ghost->EndRun();
    if (PlayerController* player = playerController.Get()) player->SetGameOverPlayerAction();
    gameStart = false;
    if (ui) ui->ShowUIGameOver();
}

void Gamemanager::PauseRunTimer() {
    if (UIManager* ui = UIManagerComp.Get())
        if (UILevelMain* hud = ui->GetUILevelMainComp()) hud->SetLevelMainTimerPause(true);
}

void Gamemanager::ShowLevelProgress(float progress) {
    if (UIManager* ui = UIManagerComp.Get())
        if (UILevelMain* hud = ui->GetUILevelMainComp()) hud->UpdateSlider(progress);
}

// PassCheckpoint may have no lead to give, and then no split is shown.
void Gamemanager::ShowCheckpointSplit() {
    UIManager* ui = UIManagerComp.Get();
    UILevelMain* hud = ui ? ui->GetUILevelMainComp() : nullptr;
    GhostManager* ghost = GhostManagerComp.Get();
    if (!hud || !ghost) return;
    if (const std::optional<int> lead = ghost->PassCheckpoint(hud->GetTimerCount())) hud->ShowSplit(*lead);
}

// Ends a run that reached the door: freezes the player, records the run with the ghost and the
// leaderboard, plays the door animation and opens the level complete screen. CheckPoint calls it
// only while gameStart is true, so clearing that flag also keeps the door from finishing the run
// twice.
void Gamemanager::LevelFinish() {
    PlayerController* player = playerController.Get();
    if (player) player->SetRigidBodyState(ov::RigidbodyType2D::Static);
    // Also needed by PrepareLevelAhead at the end, which returns at once while a run is on.
    gameStart = false;
    lastRunPercent = 100;
    // Needs no comparison with the old value, unlike in GameOver: 100 is the most a run can reach.
    OVUtility::SetFurthest(currentLevel, 100);
    if (GhostManager* ghost = GhostManagerComp.Get()) {
        UIManager* screens = UIManagerComp.Get();
        UILevelMain* hud = screens ? screens->GetUILevelMainComp() : nullptr;
        // Without a HUD there is no clock, so the time is 0 and no split is shown. With 1800 ticks
        // against a ghost of 1860 the split is -60, negative when the run was faster.
        const int ticks = hud ? hud->GetTimerCount() : 0;
        // The last split is the door's: the whole run against the ghost's.
        if (hud && ghost->Ghost()) hud->ShowSplit(ticks - ghost->Ghost()->ticks);
        ghost->FinishRun(ticks);
    }
    // The player is required here because the thrust steps sent with the run come from its
    // controller.
    if (LeaderboardManager* board = LeaderboardManagerComp.Get(); board && player) {
        UIManager* screens = UIManagerComp.Get();
        const UILevelMain* hud = screens ? screens->GetUILevelMainComp() : nullptr;
        const BuffManager* buff = BuffManagerComp.Get();
        board->RunFinished(currentLevel, hud ? hud->GetTimerCount() : 0, buff && buff->UsingDefenseBuff,
                           player->ThrustSteps());
    }
    LevelController* level = levelController.Get();
    if (player && level) player->FinishAnim(level->door.Get());
    if (UIManager* ui = UIManagerComp.Get()) ui->ShowUILevelFinish();
    // Next is the likely press on the level complete screen.
    if (currentLevel < GameDefine::MaxLevel && !GameDefine::IsMadeLevel(currentLevel))
        PrepareLevelAhead(currentLevel + 1);
}

// Clears the run away for a retry, the next level or the way home. It ends the ghost's run too,
// since a player can leave in the middle of one, and drops the shield mark so that it does not
// carry into the next run.
void Gamemanager::DestroyLevelAndPlayer() {
    if (GhostManager* ghost = GhostManagerComp.Get()) ghost->EndRun();
    if (BuffManager* buff = BuffManagerComp.Get()) buff->UsingDefenseBuff = false;
    ov::Scene& scene = ov::Engine::Get().scene();
    if (ov::GameObject* level = levelGo.Get()) scene.Destroy(level);
    LevelTemplate.reset();
    if (ov::GameObject* player = playerGo.Get()) scene.Destroy(player);
}

// Besides effects and sound it closes the level complete screen, so ReLoadLevel works from there
// as well as from the game over screen.
void Gamemanager::ClearSFXAndFX() {
    if (UIManager* ui = UIManagerComp.Get()) ui->CloseUILevelFinish();
    if (EffectManager* fx = EffectManagerComp.Get()) fx->ClearSceneFX();
    if (ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>()) audio->StopMixer();
}

void Gamemanager::ReLoadLevel() {
    UIManager* ui = UIManagerComp.Get();
    if (ui) ui->CloseUIGameOver();
    // Must come before LoadLevel, which replaces the handles; the old level and player would
    // otherwise stay in the scene beside the new ones.
    DestroyLevelAndPlayer();
    ClearSFXAndFX();
    LoadLevel();
    if (ui)
        if (UILevelMain* hud = ui->GetUILevelMainComp()) hud->ResetSlider();
}

void Gamemanager::NextLevel() {
    // On the last level the number stays at 50, so the same level is loaded again.
    if (currentLevel != GameDefine::MaxLevel) ++currentLevel;
    if (UIManager* ui = UIManagerComp.Get()) ui->CloseUILevelFinish();
    ReLoadLevel();
}

void Gamemanager::ComeBackHome() {
    UIManager* ui = UIManagerComp.Get();
    if (ui) ui->ShowUIMain();
    DestroyLevelAndPlayer();
    if (ui) {
        ui->CloseUIStart();
        ui->CloseUIGameOver();
        ui->CloseUILevelMain();
    }
    ClearSFXAndFX();
    // Leaving from the pause screen skips GameOver and LevelFinish, so the flag is cleared here.
    // PrepareLevelAhead below would do nothing while it is set.
    gameStart = false;
    if (LeaderboardManager* board = LeaderboardManagerComp.Get()) board->StopRace();
    PrepareLevelAhead(LikelyNextLevel());
}

void Gamemanager::ResetCameraPos() {
    if (ov::GameObject* cam = cameraRoot.Get()) cam->SetLocalPosition(GameDefine::OriginCameraPos);
}

void Gamemanager::ResetStatus() {
    if (EffectManager* fx = EffectManagerComp.Get()) fx->canClickEffectCreate = true;
    if (::VibrationManager* vib = VibrationManager.Get()) {
        vib->canVibration = true;
        vib->isFirst = true;
    }
}

// Offsets add up over a run: two checkpoints of x 24 each put the container 48 to the right of its
// origin, until ResetCameraPos puts it back. RunProgress relies on the camera having moved with
// the section.
void Gamemanager::SetNextSectionCameraPos(ov::Vec3 addCameraPos) {
    if (ov::GameObject* cam = cameraRoot.Get()) cam->SetLocalPosition(cam->localPosition() + addCameraPos);
}

int Gamemanager::GetOpenLevel() { return OVUtility::GetMaxOpenLevel(); }

LevelController* Gamemanager::GetLevelController() { return levelController.Get(); }

PlayerController* Gamemanager::GetPlayerController() { return playerController.Get(); }

// Switches the sign-in and the anti-addiction objects together, so one is not active without the
// other when both exist.
void Gamemanager::SetPipl(bool isPipl) {
    piplOn_ = isPipl;
    if (ov::GameObject* auth = UserAuthRoot.Get()) auth->SetActive(isPipl);
    if (ov::GameObject* anti = AntiAddictionApiGo.Get()) anti->SetActive(isPipl);
}

void Gamemanager::OnLogin() {
    ov::Log::Info("gamemanager login");
    if (ov::GameObject* bg = UseAuthBG.Get()) bg->SetActive(false);
}

// The counterpart of OnLogin: the sign-in background comes back until the next login hides it.
void Gamemanager::OnLogOut() {
    ov::Log::Info("gamemanager logout");
    if (ov::GameObject* bg = UseAuthBG.Get()) bg->SetActive(true);
}

void Gamemanager::SetAccountBtn(bool isShow) {
    if (ov::GameObject* btn = AccountBtn.Get()) btn->SetActive(isShow);
}

void Gamemanager::DealAntiAddiction(const std::string& title, const std::string& msg, const std::string& content,
                                    int type, const std::string& traceId, const std::string& ruleName) {
    UIManager* ui = UIManagerComp.Get();
    if (!ui) return;
    // The screen is shown before its component is asked for and filled with the texts.
    ui->ShowUIAntiAddictionTips();
    if (UIAntiAddictionTips* tips = ui->GetUIAntiAddictionTipsComp())
        tips->SetAntiAddictionTips(title, msg, content, type, traceId, ruleName);
}

void Gamemanager::OnKickOff() { ov::Engine::Get().Quit(); }

// The strings are the names these members are registered under. They are separate from the C++
// names, so renaming a member does not change them.
OV_REGISTER_COMPONENT(Gamemanager, [](ov::TypeBuilder<Gamemanager>& t) {
    t.Field("gameStart", &Gamemanager::gameStart);
    t.Field("isGamePause", &Gamemanager::isGamePause);
    t.Field("currentLevel", &Gamemanager::currentLevel);
    t.Field("beginIndex", &Gamemanager::beginIndex);
    t.Field("endIndex", &Gamemanager::endIndex);
    t.Field("playerGo", &Gamemanager::playerGo);
    t.Field("levelGo", &Gamemanager::levelGo);
    t.Field("cameraRoot", &Gamemanager::cameraRoot);
    t.Field("GridRoot", &Gamemanager::GridRoot);
    t.Method("EnterLevelChoose", &Gamemanager::EnterLevelChoose);
    t.Method("GameStart", &Gamemanager::GameStart);
    t.Method("ReLoadLevel", &Gamemanager::ReLoadLevel);
    t.Method("NextLevel", &Gamemanager::NextLevel);
    t.Method("ComeBackHome", &Gamemanager::ComeBackHome);
});
