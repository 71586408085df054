#pragma once
// The menus inside the game's own scene (Scenes/Main): the game manager shows the home screen at
// its first update, and every screen is created and closed by the screen manager, as in the game.
// Taps go through injected pointer input.
#include "screens/MenuFixture.h"

#include "core/Gamemanager.h"
#include "core/OVUtility.h"
#include "foundation/MonoSingleton.h"
#include "physics/PhysicsWorld.h"
#include "services/AdMediation.h"
#include "services/Analytics.h"
#include "services/IdentityService.h"
#include "services/MobileServices.h"
#include "services/ServiceClock.h"
#include "services/ServiceConfig.h"
#include "screens/UIManager.h"

namespace ov::test {

class MenuFlowFixture : public MenuFixture {
protected:
    void SetUp() override {
        MonoSingleton<Gamemanager>::ResetForTests();
        MenuFixture::SetUp();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        MonoSingleton<Gamemanager>::ResetForTests();
    }
    EngineParts Parts() const override {
        return {EnginePart::Input,    EnginePart::UI,       EnginePart::Physics, EnginePart::Localization,
                EnginePart::Audio,    EnginePart::Services, EnginePart::Haptics};
    }
    void BuildScene() override {
        // A relaunch starts a new application run for the game manager's singleton too.
        MonoSingleton<Gamemanager>::ResetForTests();
        ASSERT_TRUE(engine_->templates().InstantiateScene("Scenes/Main", scene())) << Log::TakeCaptured();
        Frame();  // the game manager's first update shows the home screen
        ASSERT_TRUE(loc_->SetLanguage("English"));
        PassStartup();
    }

    /// What a player meets before the home screen answers: the start-up checks under the loading
    /// overlay and, on a fresh install, the consent dialog, answered with Accept; then, under
    /// China's rules, the login, passed as a guest.
    void PassStartup() {
        const bool first = OVUtility::IsFirstLaunch();
        Seconds(1.1f);
        if (first) Click("ConsentDialog/Panel/Buttons/em-ov-consent-button-ok");
        const char* guest = "UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn";
        if (GameObject* button = Find(guest); button && button->ActiveInHierarchy()) Click(guest);
    }

    Gamemanager& gm() { return *Gamemanager::Instance(); }
    UIManager& screens() { return *gm().UIManagerComp; }
    /// Screens of that name on the canvas that are not on their way out.
    int CountOnCanvas(const std::string& name) {
        int n = 0;
        for (const auto& child : Find("UICanvas")->Children()) n += child->name == name && !child->IsDestroying();
        return n;
    }
    bool Shown(const std::string& name) { return CountOnCanvas(name) > 0; }

    /// The centre of an element on screen.
    static Vec2 CentreOf(const GameObject& o) {
        const Rect r = o.GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    /// Presses and releases on an element in one frame's input.
    void TapNow(const GameObject& o) {
        input_->InjectPointerDown(CentreOf(o));
        input_->InjectPointerUp(CentreOf(o));
    }
    void Tap(const GameObject& o) {
        TapNow(o);
        Frame();
    }
};

}  // namespace ov::test
