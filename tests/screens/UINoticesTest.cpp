// The network error and anti-addiction notices: what they show, and what their one button does.
#include "screens/MenuFixture.h"
#include "screens/UIAntiAddictionTips.h"
#include "screens/UINetError.h"

namespace ov::test {
namespace {

// Each test brings a notice prefab up with Show, acts on it by a click or a direct call, and reads
// back the texts, the engine's quit flag or the path of whatever took the click.
class UINoticesTest : public MenuFixture {};

TEST_F(UINoticesTest, TheNetworkErrorButtonQuitsTheApplication) {
    Show("Prefabs/UI/UINetError");
    EXPECT_FALSE(Get<Text>("UICanvas/UINetError/Panel/Title")->text.empty()) << "the notice says what happened";
    // Checked before the click, so the request seen afterwards can only come from the button.
    EXPECT_FALSE(engine_->QuitRequested());
    EXPECT_EQ(Click("UICanvas/UINetError/Panel/Button"), "UICanvas/UINetError/Panel/Button");
    EXPECT_TRUE(engine_->QuitRequested());
}

TEST_F(UINoticesTest, TheNetworkErrorNoticeBlocksTheScreenBelowIt) {
    Show("Prefabs/UI/UIMain");
    Show("Prefabs/UI/UINetError");
    Vec2 centre;
    // The click aims at a button of the lower screen, and the returned path names the object that
    // really took it.
    const std::string hit = ui_->ClickPath("UICanvas/UIMain/SettingBtn", &centre);
    EXPECT_EQ(hit, "UICanvas/UINetError/Dim");
}

TEST_F(UINoticesTest, AnAntiAddictionNoticeShowsTheServicesTitleAndMessageAndKeepsItsType) {
    Show("Prefabs/UI/UIAntiAddictionTips");
    auto* tips = Get<UIAntiAddictionTips>("UICanvas/UIAntiAddictionTips");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->curType, 2) << "a notice nobody typed quits";
    // Type 1 differs from the initial 2, so the check on curType below cannot pass on the default.
    tips->SetAntiAddictionTips("Play time", "You have played for 90 minutes today.", "ignored", 1, "trace-1", "rule");
    EXPECT_EQ(Get<Text>("UICanvas/UIAntiAddictionTips/Panel/Title")->text, "Play time");
    EXPECT_EQ(Get<Text>("UICanvas/UIAntiAddictionTips/Panel/Content")->text, "You have played for 90 minutes today.");
    EXPECT_EQ(tips->curType, 1);
    // A second notice replaces the first one's contents.
    tips->SetAntiAddictionTips("Logged out", "Your session has ended.", "", 3, "", "");
    EXPECT_EQ(Get<Text>("UICanvas/UIAntiAddictionTips/Panel/Title")->text, "Logged out");
    EXPECT_EQ(tips->curType, 3);
}

}  // namespace
}  // namespace ov::test
