// The home screen in the game: play leads to chapter selection and closes home; the settings
// button opens the settings above it, which hide the account button while they are open; their
// privacy button opens the consent dialog.
#include "screens/MenuFlowFixture.h"
#include "data/Prefs.h"
#include "screens/UIAntiAddictionTips.h"

namespace ov::test {
namespace {

class UIMainTest : public MenuFlowFixture {};

TEST_F(UIMainTest, TheGameStartsAtTheHomeScreen) {
    EXPECT_TRUE(Shown("UIMain"));
    // Compared with IsPiplOn() and not with a fixed value, so the check holds whichever way the
    // verdict stands.
    EXPECT_TRUE(Active("UICanvas/UIMain/PlayBtn"));
    // The login interface waits for the privacy start-up's verdict.
    EXPECT_EQ(gm().UserAuthRoot->ActiveSelf(), gm().IsPiplOn());
}

TEST_F(UIMainTest, PlayOpensChapterSelectionAndClosesHome) {
    EXPECT_EQ(Click("UICanvas/UIMain/PlayBtn"), "UICanvas/UIMain/PlayBtn");
    EXPECT_TRUE(Shown("UILevelChoose"));
    EXPECT_FALSE(Shown("UIMain"));
    EXPECT_FALSE(gm().UserAuthRoot->ActiveSelf()) << "closing home hides the login interface";
}

TEST_F(UIMainTest, SettingsOpenAboveHomeAndClosingThemBringsTheAccountButtonBack) {
    Click("UICanvas/UIMain/SettingBtn");
    ASSERT_TRUE(Shown("UISetting"));
    const auto& canvas = Find("UICanvas")->Children();
    // Later children are drawn over earlier ones, so the last child is the screen on top.
    EXPECT_EQ(canvas.back()->name, "UISetting") << "drawn on top";
    EXPECT_FALSE(gm().AccountBtn->ActiveSelf());
    Click("UICanvas/UISetting/Panel/CloseBtn");
    EXPECT_FALSE(Shown("UISetting"));
    EXPECT_TRUE(Shown("UIMain"));
    EXPECT_TRUE(gm().AccountBtn->ActiveSelf());
}

TEST_F(UIMainTest, ThePrivacyButtonOpensTheConsentDialogThatMayBeClosedWithoutAnAnswer) {
    // Read before the dialog opens, so that the comparison at the end works whether or not an
    // answer is already stored.
    const std::string stored = engine_->prefs().GetString("EM_OV_AppConsent");
    Click("UICanvas/UIMain/SettingBtn");
    Click("UICanvas/UISetting/Panel/PrivacyBtn");
    ASSERT_TRUE(Active("ConsentDialog/Panel/Buttons/em-ov-consent-button-ok"));
    // Discards what opening the dialog logged; the line looked for below can then only come from
    // closing it.
    Log::TakeCaptured();
    Click("ConsentDialog/Panel/CloseBtn");
    Frame();
    EXPECT_FALSE(Active("ConsentDialog"));
    EXPECT_NE(Log::TakeCaptured().find("PreviewDialog_Dismissed."), std::string::npos);
    EXPECT_EQ(engine_->prefs().GetString("EM_OV_AppConsent"), stored) << "a dismissed dialog stores nothing";
    EXPECT_TRUE(Shown("UISetting"));
}

class UIAntiAddictionFlowTest : public MenuFlowFixture {};

// One flag serves both checks, because the outcomes go together: type 1 removes the notice and
// lets the game go on, while types 2 and 3 request a quit and leave the notice on screen.
TEST_F(UIAntiAddictionFlowTest, ANoticeOfTypeOneClosesAndAnyOtherQuits) {
    struct Case {
        int type;
        bool quits;
    } cases[] = {{1, false}, {2, true}, {3, true}};
    for (const Case& c : cases) {
        // Begins each type afresh, so that a quit requested in one round is not taken for the
        // result of the next.
        Restart();
        screens().ShowUIAntiAddictionTips();
        // Gives the new notice its first frame before its texts and type are set.
        Frame();
        ASSERT_NE(screens().GetUIAntiAddictionTipsComp(), nullptr);
        screens().GetUIAntiAddictionTipsComp()->SetAntiAddictionTips("t", "m", "c", c.type, "id", "rule");
        Click("UICanvas/UIAntiAddictionTips/Panel/Button");
        EXPECT_EQ(engine_->QuitRequested(), c.quits) << "type " << c.type;
        EXPECT_EQ(Shown("UIAntiAddictionTips"), c.quits) << "type " << c.type;
    }
}

}  // namespace
}  // namespace ov::test
