// The services' own screens on keys and a controller, as a player without a mouse meets them: the
// consent dialog of the first launch, the login form behind it, the dialog again from the
// settings, and the rewarded video's overlay. Each takes the focus, shows the game's focus ring,
// and answers arrows, Tab, Enter, Space, Esc and the pad.
#include <gtest/gtest.h>

#include <string>

#include "ServicesFixture.h"
#include "engine/Engine.h"
#include "render/Renderer.h"
#include "services/IdentityService.h"
#include "ui/InputField.h"
#include "ui/ScrollArea.h"
#include "ui/UILayout.h"

namespace ov::test {
namespace {

// The trailing slash lets the tests append a control's name directly, as in kForm + "IdField".
constexpr const char* kForm = "UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/";
// This is the path ClickToggle builds for kAdsToggle. It is written out here because the focus is
// compared as a full scene path.
constexpr const char* kAdsSwitch = "ConsentDialog/Panel/Viewport/Content/em-ov-consent-toggle-ads/Switch";

// SetUp in the base fixture starts nothing, so each test must call Start before it uses the
// helpers here: they all need a running game.
class ServiceDialogKeysTest : public ServicesFixture {
protected:
    // Sends one driver command and reads the focused path from that same answer, so pressing a key
    // and checking where it led is a single step. The default command presses nothing. An answer
    // without a focus string gives an empty string, which matches no path.
    std::string Focus(const std::string& command = "focus") {
        const JsonDocument answer = Run(command);
        const JsonView f = answer.Root().Get("focus");
        return f.IsString() ? f.AsString() : std::string();
    }
    IdentityService& identity() { return *Engine::Get().Find<IdentityService>(); }
    /// Whether the focus ring's gold is drawn just above PATH's rectangle.
    bool RingAbove(const std::string& path) {
        // PATH must exist, since the result of Find is dereferenced unchecked. An object without a
        // layout state counts as having no ring.
        UINodeState state;
        if (!UILayout::StateOf(*engine().scene().Find(path), state)) return false;
        const Rect r = state.geometry.ScreenRect();
        // Samples one pixel at the middle of the width, 6 layout units and one pixel above the top
        // edge. At scale 2 that is 13 pixels up.
        const Color c =
            engine().Require<Renderer>().PixelAt(int(r.x + r.w / 2), int(r.y - 6 * state.geometry.scale - 1));
        // The bounds on green and blue keep white, which also has full red, from passing as gold.
        return c.r > 0.9f && c.g > 0.75f && c.g < 0.92f && c.b < 0.35f;
    }
};

TEST_F(ServiceDialogKeysTest, AKeyboardPlayerAcceptsTheConsentAndLogsInWithoutAPointer) {
    Start();
    ASSERT_TRUE(WaitFor(kAccept));
    Frames(30);
    EXPECT_EQ(Focus(), kAccept) << "Accept has the focus when the dialog comes up";
    EXPECT_FALSE(RingAbove(kAccept)) << "no ring before a key is pressed";
    EXPECT_EQ(Focus("key up"), kAdsSwitch);
    EXPECT_TRUE(RingAbove(kAdsSwitch)) << "the game's focus ring";
    // The switch turned off here is what the "Value: False" log line checks after Accept.
    Run("key space");
    EXPECT_FALSE(DialogToggle(kAdsToggle)->isOn) << "Space flips the focused switch";
    EXPECT_EQ(Focus("key tab"), kAccept);
    EXPECT_EQ(Focus("key shift+tab"), kAdsSwitch);
    EXPECT_EQ(Focus("key down"), kAccept);
    EXPECT_TRUE(RingAbove(kAccept));
    Run("key escape");
    EXPECT_TRUE(Exists(kAccept)) << "the first launch's dialog cannot be dismissed";
    Run("key enter");
    Frames(3);
    EXPECT_FALSE(Exists(kAccept));
    EXPECT_TRUE(Logged("Toggle ID: em-ov-consent-toggle-ads; Value: False")) << LogText();

    // The login form behind it: the name field has the focus and takes the typing at once.
    ASSERT_TRUE(Exists(std::string(kForm) + "NameField"));
    // Asked without a key press, so this is the focus the form took by itself.
    EXPECT_EQ(Focus(), std::string(kForm) + "NameField");
    EXPECT_TRUE(RingAbove(std::string(kForm) + "NameField"));
    Run("type \"Zhang San\"");
    // Tab walks the form's fields, then its buttons, and round again.
    for (const char* next : {"IdField", "GuestBtn", "LoginBtn", "NameField"})
        EXPECT_EQ(Focus("key tab"), std::string(kForm) + next);
    // The round ended on NameField, the first stop, so one step back wraps to the last.
    EXPECT_EQ(Focus("key shift+tab"), std::string(kForm) + "LoginBtn");
    EXPECT_EQ(InputField::Focused(), nullptr) << "a button has the keys, no field types";
    // Arrows go by position and not by Tab order: up from LoginBtn skips GuestBtn, which lies
    // beside it.
    EXPECT_EQ(Focus("key up"), std::string(kForm) + "IdField");
    Run("type \"11010519491231002X\"");
    // The name must have survived the Tab walk and the typing in the other field.
    EXPECT_EQ(engine().scene().Find(std::string(kForm) + "NameField")->GetComponent<InputField>()->text, "Zhang San");
    Run("key enter");  // Enter in the number field logs in
    Frames(2);
    EXPECT_TRUE(identity().IsLoggedIn());
    EXPECT_EQ(identity().Kind(), AccountKind::Adult);
    EXPECT_EQ(Focus(), "UICanvas/UIMain/PlayBtn") << "the home screen takes the keys after the login";
}

TEST_F(ServiceDialogKeysTest, AControllerPlayerAcceptsAndGoesOnAsAGuest) {
    Start();
    ASSERT_TRUE(WaitFor(kAccept));
    Frames(30);
    EXPECT_EQ(Focus("pad up"), kAdsSwitch);
    EXPECT_EQ(Focus("pad down"), kAccept);
    Run("pad a");
    Frames(3);
    EXPECT_FALSE(Exists(kAccept));
    // The form opens with NameField focused, so the first press down already leaves it.
    EXPECT_EQ(Focus("pad down"), std::string(kForm) + "IdField");
    EXPECT_EQ(Focus("pad down"), std::string(kForm) + "GuestBtn");
    EXPECT_EQ(Focus("pad right"), std::string(kForm) + "LoginBtn");
    EXPECT_EQ(Focus("pad left"), std::string(kForm) + "GuestBtn");
    Run("pad a");
    Frames(2);
    EXPECT_TRUE(identity().IsLoggedIn());
    // A guest counts as logged in too; only the kind tells the two apart.
    EXPECT_EQ(identity().Kind(), AccountKind::Guest);
}

TEST_F(ServiceDialogKeysTest, ArrowsPastTheLastWidgetScrollTheConsentTexts) {
    Start();
    ASSERT_TRUE(WaitFor(kAccept));
    Frames(30);
    ScrollArea* scroll = Dialog()->Scroll();
    ASSERT_NE(scroll, nullptr);
    // With nothing to scroll the offset would stay at 0 and the checks below could not pass.
    ASSERT_GT(scroll->MaxOffset(), 0) << "the texts do not fit the dialog at this size";
    Run("key down");  // the focus is on Accept: nothing lies below it
    EXPECT_GT(scroll->offset, 0);
    // With the first press that makes 21, which must cover the whole scroll range. A smaller step
    // per press or longer texts may need more.
    for (int i = 0; i < 20; ++i) Run("key down");
    EXPECT_FLOAT_EQ(scroll->offset, scroll->MaxOffset()) << "and stops at the end";
    EXPECT_EQ(Focus(), kAccept);
    for (int i = 0; i < 20; ++i) Run("key up");
    EXPECT_FLOAT_EQ(scroll->offset, 0);
}

TEST_F(ServiceDialogKeysTest, EscOnTheDialogFromTheSettingsClosesTheDialogAndNotTheSettings) {
    Start();
    AcceptFirstLaunch();
    Click("UICanvas/UIMain/SettingBtn");
    Frames(30);
    Click("UICanvas/UISetting/Panel/PrivacyBtn");
    ASSERT_TRUE(WaitFor(kAccept, 1));
    for (const char* command : {"key escape", "pad b"}) {
        SCOPED_TRACE(command);
        // The first pass uses the dialog opened above; the second must open it again, because the
        // first command closed it.
        if (!Exists(kAccept)) {
            Click("UICanvas/UISetting/Panel/PrivacyBtn");
            ASSERT_TRUE(WaitFor(kAccept, 1));
        }
        Run(command);
        Frames(2);
        EXPECT_FALSE(Exists(kAccept));
        EXPECT_TRUE(Logged("PreviewDialog_Dismissed.")) << LogText();
        EXPECT_TRUE(Exists("UICanvas/UISetting")) << "the settings beneath stay";
    }
}

TEST_F(ServiceDialogKeysTest, TheAdOverlayTakesTheFocusAndEscOrBCloseIt) {
    for (const char* command : {"key escape", "pad b", "key enter"}) {
        SCOPED_TRACE(command);
        // A fresh start in each pass also clears the collected log, so the count of one close
        // below holds for every command.
        Start();
        AcceptFirstLaunch();
        CrashInLevelOne();
        ASSERT_TRUE(WaitForAd());
        Click("UICanvas/UIGameOver/Panel/AdBtn");
        ASSERT_TRUE(Exists("AdOverlay"));
        // An arrow press would move the focus to the screen beneath if the overlay did not hold
        // it.
        EXPECT_EQ(Focus("key up"), "AdOverlay/CloseBtn") << "the game over screen beneath is out of reach";
        // Enter closes the ad by pressing the focused CloseBtn, so it relies on the focus checked
        // above.
        Run(command);
        Frames(2);
        EXPECT_FALSE(Exists("AdOverlay"));
        EXPECT_EQ(Count("Developer onRewardedVideoAdPlayClosed------isReward:False"), 1);
        EXPECT_TRUE(Exists("UICanvas/UIGameOver")) << "an ad closed early grants nothing";
        // The press that closed the ad must not also leave the game over screen for home.
        EXPECT_FALSE(Exists("UICanvas/UIMain"));
    }
}

}  // namespace
}  // namespace ov::test
