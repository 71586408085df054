#pragma once
// The whole game with its local services, started by each test itself so that it can set the
// services' answers (by driver commands, as a tester would) before the start-up checks run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "core/BuffManager.h"
#include "core/Gamemanager.h"
#include "data/Prefs.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "services/AdMediation.h"
#include "services/ConsentDialogView.h"
#include "services/MobileServices.h"
#include "ui/RichText.h"
#include "ui/Text.h"
#include "ui/Toggle.h"

namespace ov::test {

class ServicesFixture : public GameFixture {
protected:
    static constexpr const char* kAccept = "ConsentDialog/Panel/Buttons/em-ov-consent-button-ok";
    static constexpr const char* kAdsToggle = "em-ov-consent-toggle-ads";
    static constexpr const char* kAnalyticsToggle = "em-ov-consent-toggle-unity-analytics";

    // Each test launches when it has said what the services answer.
    void SetUp() override {}

    /// Starts the game on a fresh install without passing its start-up; COMMANDS (driver lines)
    /// run before the first frame.
    void Start(const std::vector<std::string>& commands = {}, std::optional<std::string> region = std::string("USA")) {
        Close();
        std::filesystem::remove_all(dir().path() / "data");
        Relaunch(region);
        for (const std::string& c : commands) Run(c);
    }
    /// Starts the game again on the same data folder, without passing its start-up.
    void Relaunch(std::optional<std::string> region = std::string("USA")) {
        Close();
        Log::TakeCaptured();
        log_.clear();
        Launch(region, 1.0f / 120.0f, false);
    }
    /// A copy of the shipped configuration with each (from, to) text replaced, used from the next start.
    void UseConfig(const std::vector<std::pair<std::string, std::string>>& edits) {
        std::ifstream shipped(std::string(ORVANTIS_SOURCE_ASSETS) + "/Config/services.json");
        std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
        for (const auto& [from, to] : edits) {
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        configFile = dir().path() / "services.json";
        std::ofstream(configFile) << text;
    }
    /// Runs frames until the rewarded placement has an ad loaded (at most SECONDS).
    bool WaitForAd(double seconds = 5) {
        for (int i = 0; i < seconds * 120; ++i) {
            if (ads().AutoLoadAdReady(PlacementId())) return true;
            Frames(1);
        }
        return false;
    }
    static std::string PlacementId() { return "b5f1c2e3d4b6a8"; }
    /// Runs frames until PATH is shown (at most SECONDS of 1/120 s frames); false if it never is.
    bool WaitFor(const std::string& path, double seconds = 5) {
        for (int i = 0; i < seconds * 120; ++i) {
            if (Exists(path)) return true;
            Frames(1);
        }
        return Exists(path);
    }
    /// Every log line since the test started.
    const std::string& LogText() {
        log_ += Log::TakeCaptured();
        return log_;
    }
    int Count(const std::string& text) {
        const std::string& log = LogText();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
        return n;
    }
    bool Logged(const std::string& text) { return Count(text) > 0; }
    /// Where TEXT first appears in the log (npos when it does not).
    size_t LogPos(const std::string& text) { return LogText().find(text); }

    ConsentDialogView* Dialog() { return Engine::Get().Find<MobileServices>()->OpenDialogView(); }
    Toggle* DialogToggle(const std::string& id) { return Dialog() ? Dialog()->ToggleOf(id) : nullptr; }
    /// Flips a toggle of the open dialog as a player does: a click on its switch.
    void ClickToggle(const std::string& id) { Click("ConsentDialog/Panel/Viewport/Content/" + id + "/Switch"); }
    /// The first launch answered with Accept, the ads toggle left on or switched off first.
    void AcceptFirstLaunch(bool adsOn = true) {
        ASSERT_TRUE(WaitFor(kAccept)) << LogText();
        if (!adsOn) ClickToggle(kAdsToggle);
        Click(kAccept);
        Frames(2);
        GoOnAsGuestIfAsked();
    }
    /// Under China's rules the login form waits behind the start-up; the player goes on as a guest.
    void GoOnAsGuestIfAsked() {
        const std::string guest = "UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn";
        if (!Exists(guest)) return;
        Click(guest);
        Frames(2);
    }

    Gamemanager& gm() { return *Gamemanager::Instance(); }
    AdMediation& ads() { return *Engine::Get().Find<AdMediation>(); }
    /// Shields banked for the current level.
    int Banked() { return gm().BuffManagerComp->GetDefenseCount(); }

    /// Level 1 started by a tap and flown into its first obstacle without thrust, until the game
    /// over screen takes presses.
    void CrashInLevelOne() {
        Run("load 1");
        Run("frames 30");
        Run("tap 640 360");
        ASSERT_TRUE(WaitFor("UICanvas/UIGameOver/Panel/AdBtn", 30)) << "the player never crashed";
        Frames(120);  // the panel's entrance, during which presses do nothing
    }
    /// The texts of the toasts on screen.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        GameObject* root = engine().scene().Find("PopUpTipsCanvas/PopUpTipsRoot");
        if (!root) return out;
        std::vector<Text*> texts;
        root->GetComponentsInChildren<Text>(texts);
        for (Text* t : texts)
            if (!t->gameObject().IsDestroying()) out.push_back(t->text);
        return out;
    }

private:
    std::string log_;
};

}  // namespace ov::test
