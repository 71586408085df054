// The screen manager: one instance per shown screen, shows of a present screen and closes of an
// absent one change nothing, closed screens read as absent at once, and the identity service's
// login interface and account button follow the home, settings and chapter screens.
#include "ScreensFixture.h"

#include <functional>
#include <vector>

#include "screens/UILevelMain.h"

namespace ov::test {
namespace {

using UIManagerTest = ScreensFixture;

// One row per screen, made of pointers to members, so that a single test body can drive every pair
// of show and close and look at the handle they share. Calls are written (ui.*c.show)() with the
// outer parentheses because a call binds tighter than .*, while c.show is resolved before it.
struct ScreenCase {
    const char* name;
    void (UIManager::*show)();
    void (UIManager::*close)();
    Handle<GameObject> UIManager::*slot;
};

// Runs the body below once for each row, every time with a new engine and scene from the fixture.
class EveryScreen : public ScreensFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(EveryScreen, IsCreatedOnceUnderItsParentAndGoneForGoodWhenClosed) {
    const ScreenCase& c = GetParam();
    UIManager& ui = screens();
    (ui.*c.close)();  // the home screen is up after start-up; every case begins without its screen
    // Lets the closed home screen be destroyed, so that it is not among the siblings looked at
    // below.
    Frame();
    ASSERT_EQ(UIManager::Shown(ui.*c.slot), nullptr);

    (ui.*c.show)();
    GameObject* first = UIManager::Shown(ui.*c.slot);
    ASSERT_NE(first, nullptr) << Log::TakeCaptured();
    // Kept as a value because the object is gone by the time it is compared.
    const ObjectId firstId = first->Id();
    EXPECT_EQ(first->name, c.name);
    // The loading screen is the one exception to the common parent.
    const bool loading = std::string(c.name) == "UILoading";
    EXPECT_EQ(first->Parent(), Find(loading ? "LoadingCanvas/LoadingMiddle" : "UICanvas"));
    EXPECT_EQ(first->SiblingIndex(), first->Parent()->ChildCount() - 1) << "a new screen goes on top";

    (ui.*c.show)();
    EXPECT_EQ(UIManager::Shown(ui.*c.slot), first) << "a second show keeps the screen that is there";
    int instances = 0;
    // Counts every child of that name, including any on its way out, which is stricter than
    // CountOnCanvas.
    for (const auto& child : first->Parent()->Children()) instances += child->name == c.name;
    EXPECT_EQ(instances, 1);

    (ui.*c.close)();
    // Shown gives null for an object that is being destroyed, although the object exists until the
    // frame ends. The second close that follows meets such a dying screen and has to leave it
    // alone.
    EXPECT_EQ(UIManager::Shown(ui.*c.slot), nullptr) << "closed means absent within the same frame";
    (ui.*c.close)();
    Frame();
    EXPECT_FALSE(ui.*c.slot) << "the instance is destroyed at the end of the frame";

    (ui.*c.show)();
    ASSERT_NE(UIManager::Shown(ui.*c.slot), nullptr);
    // Ids are compared and not addresses, since a new object may be given the memory of the old
    // one.
    EXPECT_NE((ui.*c.slot).Id(), firstId) << "showing again makes a fresh instance";
}

// A new screen needs a row here and a template in one of the two lists of ScreensFixture::SetUp,
// or its show leaves the slot empty. The row's name becomes part of the test name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, EveryScreen,
    ::testing::Values(
        ScreenCase{"UIStart", &UIManager::ShowUIStart, &UIManager::CloseUIStart, &UIManager::UIStartGo},
        ScreenCase{"UIGameOver", &UIManager::ShowUIGameOver, &UIManager::CloseUIGameOver, &UIManager::UIGameOverGo},
        ScreenCase{"UILevelFinish", &UIManager::ShowUILevelFinish, &UIManager::CloseUILevelFinish,
                   &UIManager::UILevelFinishGo},
        ScreenCase{"UIMain", &UIManager::ShowUIMain, &UIManager::CloseUIMain, &UIManager::UIMainGo},
        ScreenCase{"UILevelChoose", &UIManager::ShowUILevelChoose, &UIManager::CloseUILevelChoose,
                   &UIManager::UILevelChooseGo},
        ScreenCase{"UILevelChooseDetail", &UIManager::ShowUILevelChooseDetail, &UIManager::CloseUILevelChooseDetail,
                   &UIManager::UILevelChooseDetailGo},
        ScreenCase{"UISetting", &UIManager::ShowUISetting, &UIManager::CloseUISetting, &UIManager::UISettingGo},
        ScreenCase{"UILevelMain", &UIManager::ShowUILevelMain, &UIManager::CloseUILevelMain, &UIManager::UILevelMainGo},
        ScreenCase{"UILevelPause", &UIManager::ShowUILevelPause, &UIManager::CloseUILevelPause,
                   &UIManager::UILevelPauseGo},
        ScreenCase{"UILoading", &UIManager::ShowUILoading, &UIManager::CloseUILoading, &UIManager::UILoading},
        ScreenCase{"UINetError", &UIManager::ShowUINetError, &UIManager::CloseUINetError, &UIManager::UINetError},
        ScreenCase{"UIAntiAddictionTips", &UIManager::ShowUIAntiAddictionTips, &UIManager::CloseUIAntiAddictionTips,
                   &UIManager::UIAntiAddictionTipsGo}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIManagerTest, ASecondHomeShowDoesNotBringTheLoginInterfaceBack) {
    GameObject* authRoot = Find("UserAuthPrefab");
    GameObject* account = Find("UserAuthPrefab/Main Canvas/Login Status/Account Button");
    ASSERT_NE(UIManager::Shown(screens().UIMainGo), nullptr) << "start-up shows the home screen";
    // The login interface appears only with this verdict, so it is set before the checks rather
    // than left to the start-up default.
    gm().SetPipl(true);  // the privacy start-up's verdict for a player in China
    EXPECT_TRUE(authRoot->ActiveSelf());
    EXPECT_TRUE(account->ActiveSelf());

    // Both are switched off by hand while the home screen is still up. The next show finds the
    // screen present and must return without touching them; a show that activated them first would
    // undo what another screen had hidden.
    authRoot->SetActive(false);
    account->SetActive(false);
    screens().ShowUIMain();
    EXPECT_EQ(CountOnCanvas("UIMain"), 1);
    EXPECT_FALSE(authRoot->ActiveSelf());
    EXPECT_FALSE(account->ActiveSelf());

    // Only after a close does the next call create a screen, and so activate the login objects.
    screens().CloseUIMain();
    Frame();
    screens().ShowUIMain();
    EXPECT_TRUE(authRoot->ActiveSelf()) << "a real show activates both again";
    EXPECT_TRUE(account->ActiveSelf());
}

TEST_F(UIManagerTest, OutsidePiplAHomeShowLeavesTheLoginInterfaceOff) {
    gm().SetPipl(false);
    // The home screen from start-up has to go first, as a show of a present screen would skip the
    // very code under test.
    screens().CloseUIMain();
    Frame();
    screens().ShowUIMain();
    EXPECT_FALSE(Find("UserAuthPrefab")->ActiveSelf());
}

TEST_F(UIManagerTest, ClosingTheHomeScreenHidesTheLoginInterface) {
    screens().CloseUIMain();
    // Read without a frame in between: the interface is hidden by the close itself, not when the
    // screen is destroyed.
    EXPECT_FALSE(Find("UserAuthPrefab")->ActiveSelf());
}

TEST_F(UIManagerTest, TheAccountButtonFollowsSettingsAndChapterSelection) {
    GameObject* account = Find("UserAuthPrefab/Main Canvas/Login Status/Account Button");

    // Settings over the home screen: hidden while open, back when closed.
    screens().ShowUISetting();
    EXPECT_FALSE(account->ActiveSelf());
    // Turned on by hand while the settings are open, so that a second show which hid it again
    // would be noticed.
    account->SetActive(true);
    screens().ShowUISetting();
    EXPECT_TRUE(account->ActiveSelf()) << "a second show of open settings does not hide it again";
    screens().CloseUISetting();
    EXPECT_TRUE(account->ActiveSelf());
    Frame();

    // Chapter selection hides it.
    screens().ShowUILevelChoose();
    EXPECT_FALSE(account->ActiveSelf());
    screens().CloseUILevelChoose();
    // Takes the home screen away, leaving the pause screen as what lies beneath the settings.
    // Closing them brings the button back over home but not here.
    screens().CloseUIMain();
    Frame();

    // Settings over the pause screen: it stays hidden after closing.
    screens().ShowUILevelPause();
    screens().ShowUISetting();
    EXPECT_FALSE(account->ActiveSelf());
    screens().CloseUISetting();
    EXPECT_FALSE(account->ActiveSelf());
    EXPECT_NE(UIManager::Shown(screens().UILevelPauseGo), nullptr) << "the pause screen stays beneath";
}

TEST_F(UIManagerTest, TheHudComponentIsHandedOutOnlyWhileTheHudIsShown) {
    EXPECT_EQ(screens().GetUILevelMainComp(), nullptr);
    screens().ShowUILevelMain();
    UILevelMain* hud = screens().GetUILevelMainComp();
    ASSERT_NE(hud, nullptr);
    // The component must belong to the object in the slot, not to some earlier HUD.
    EXPECT_EQ(&hud->gameObject(), screens().UILevelMainGo.Get());
    screens().CloseUILevelMain();
    // Null at once, before the frame that destroys the object, so callers cannot get hold of a
    // dying HUD.
    EXPECT_EQ(screens().GetUILevelMainComp(), nullptr);
    Frame();
    screens().ShowUILevelMain();
    EXPECT_NE(screens().GetUILevelMainComp(), nullptr);
}

TEST_F(UIManagerTest, AScreenWhoseTemplateIsMissingLeavesItsSlotEmpty) {
    // Deletes the file from the temporary copy, not from the project.
    std::filesystem::remove(engine_->templates().AssetsDir() / "Prefabs" / "UI" / "UIGameOver.json");
    // Without this a template that was already loaded could still be served from memory and the
    // screen would appear.
    engine_->templates().ClearCache();
    screens().ShowUIGameOver();
    EXPECT_FALSE(screens().UIGameOverGo);
    EXPECT_NE(Log::TakeCaptured().find("Prefabs/UI/UIGameOver"), std::string::npos);
    // Closing with an empty slot has to pass without effect.
    screens().CloseUIGameOver();
}

TEST_F(UIManagerTest, ScreensAreLayeredInTheOrderTheyWereShown) {
    screens().ShowUIStart();
    screens().ShowUILevelMain();
    screens().ShowUILevelPause();
    GameObject* canvas = Find("UICanvas");
    std::vector<std::string> order;
    // New screens are appended as soon as they are shown, so no frame is needed before reading the
    // order. "UIMain" comes first because start-up showed it.
    for (const auto& child : canvas->Children()) order.push_back(child->name);
    EXPECT_EQ(order, (std::vector<std::string>{"UIMain", "UIStart", "UILevelMain", "UILevelPause"}));
}

// Builds its own bare engine instead of using the fixture, whose scene has a canvas. The folder is
// declared first and so outlives the engine.
TEST(UIManagerWithoutCanvas, SaysSoOnceAndStillShowsItsScreens) {
    TempDir dir;
    Engine engine(EngineConfig{dir.path() / "data", ORVANTIS_SOURCE_ASSETS, true});
    // Empties the log so that the message found next comes from adding the manager.
    Log::TakeCaptured();
    UIManager* ui = engine.scene().CreateObject("Manager")->AddComponent<UIManager>();
    EXPECT_NE(Log::TakeCaptured().find("no object \"UICanvas\""), std::string::npos);
    ui->ShowUIStart();
    GameObject* start = UIManager::Shown(ui->UIStartGo);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Parent(), nullptr) << "without a canvas the screen becomes a scene root";
    ui->CloseUIStart();
    EXPECT_EQ(UIManager::Shown(ui->UIStartGo), nullptr);
}

}  // namespace
}  // namespace ov::test

