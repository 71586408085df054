#include "Replayer.h"

#include "app/Application.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "core/BuffManager.h"
#include "core/Gamemanager.h"
#include "core/GhostManager.h"
#include "core/PlayerController.h"
#include "data/Prefs.h"
#include "editor/MadeLevelFairness.h"
#include "editor/MadeLevelPlay.h"
#include "screens/UILevelMain.h"
#include "screens/UIManager.h"

namespace board {

namespace {

// After the last recorded step the run gets this many more to reach the door: none is needed
// for an honest trace (it ends in the door's step), so any use of them is a refusal below.
constexpr size_t kGraceSteps = 100;

}  // namespace

Replayer::Replayer(std::filesystem::path assets, std::filesystem::path scratch)
    : assets_(std::move(assets)), scratch_(std::move(scratch)) {}

ov::AppOptions Replayer::FreshGame() const {
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
    std::filesystem::create_directories(scratch_, ec);
    ov::AppOptions options;
    options.headless = true;
    options.dataDir = scratch_;
    options.assetsDir = assets_;
    options.region = "USA";
    return options;
}

std::vector<MadeProblem> Replayer::Judge(const MadeLevel& level) const {
    ov::Application app(FreshGame());
    app.Start();
    return MadeLevelFairness::Problems(level, app.engine());
}

ReplayResult Replayer::Fly(int level, bool shield, const RunTrace& trace, const MadeLevel* made) const {
    ov::Application app(FreshGame());
    app.Start();
    ov::Driver& driver = app.driver();
    // A fresh install: the consent dialog opens after the start-up checks; the player accepts.
    driver.Execute("frames 128");
    driver.Execute("click ConsentDialog/Panel/Buttons/em-ov-consent-button-ok");
    driver.Execute("click \"UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn\"");
    driver.Execute("frames 10");

    ReplayResult result;
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return result;
    if (shield) {
        // Banked before the level loads, so the player comes in wearing it.
        gm->currentLevel = level;
        if (BuffManager* buff = gm->BuffManagerComp.Get()) buff->AddDefenseBuffCount(1);
    }
    if (made) {
        // Loaded as the game loads a downloaded level: its template under its number, then the
        // level screen's own call (the driver's load takes the fifty only).
        std::string error;
        if (!MadeLevelPlay::Install(*made, level, error)) return result;
        gm->PlayLevelFromMenus(level);
    } else {
        driver.Execute("load " + std::to_string(level));
    }
    driver.Execute("frames 30");
    PlayerController* player = gm->playerController.Get();
    if (!player) return result;
    // The start overlay's tap, without its pointer: every input of the run comes from the trace.
    gm->GameStart();

    bool held = false;
    const size_t limit = trace.steps.size() + kGraceSteps;
    // Frames of 1/120 s run at most one fixed step each, so setting the input before a frame
    // sets it for the next step exactly.
    while (gm->gameStart && player->ThrustSteps().size() < limit) {
        const size_t step = player->ThrustSteps().size();
        const bool want = step < trace.steps.size() && trace.steps[step] != 0;
        if (want != held) {
            driver.Execute(want ? "hold" : "release");
            held = want;
        }
        driver.AdvanceFrames(1);
    }
    result.stepsFlown = player->ThrustSteps().size();
    result.reachedDoor = !gm->gameStart && gm->lastRunPercent == 100;
    if (UIManager* ui = gm->UIManagerComp.Get())
        if (UILevelMain* hud = ui->GetUILevelMainComp()) result.ticks = hud->GetTimerCount();
    if (BuffManager* buff = gm->BuffManagerComp.Get()) result.shieldUsed = buff->UsingDefenseBuff;
    if (result.reachedDoor)
        result.ghost = app.engine().prefs().GetString(GhostManager::kGhostKey + std::to_string(level), "");
    return result;
}

}  // namespace board
