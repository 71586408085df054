// The game over screen: the decoration of the level's chapter, the two shield tokens shown in its
// labels, and an ad that closes without a reward changing nothing.
#include "ScreensFixture.h"

#include "core/GameDefine.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "screens/UIGameOver.h"
#include "facades/AdManager.h"

namespace ov::test {
namespace {

// Opens the game over screen on a chosen level and checks its tokens, labels, decoration and
// button wiring. Show sets the current level before opening, since the screen takes its chapter
// and banked shields from it, then runs a frame and hands back the component. The ad tests call
// that component's methods directly and compare the bank before and after.
class UIGameOverTest : public ScreensFixture {
protected:
    UIGameOver& Show(int level) {
        gm().currentLevel = level;
        screens().ShowUIGameOver();
        Frame();
        auto* screen = screens().UIGameOverGo->GetComponent<UIGameOver>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    std::string Label(const std::string& path) {
        return Find("UICanvas/UIGameOver/" + path)->GetComponent<Text>()->text;
    }
};

TEST_F(UIGameOverTest, TheTokensCountTheShieldsOfOneVideoAndThoseBankedForTheLevel) {
    gm().currentLevel = 14;
    // The call names no level, so currentLevel has to be 14 before it; Show then opens the screen
    // on the same level.
    gm().BuffManagerComp->AddDefenseBuffCount(2);
    Show(14);
    EXPECT_EQ(loc_->GetTokenValue("GameOverAdCount"), std::to_string(GameDefine::AddDefenseBuffCount));
    EXPECT_EQ(loc_->GetTokenValue("GameOverAgainCount"), "2");
    // The 3 is written out while the token check above uses the constant, so a changed
    // AddDefenseBuffCount needs this text changed too.
    EXPECT_EQ(Label("Panel/AdBtn/Label"), "Watch a video for 3 shields");
    EXPECT_EQ(Label("Panel/ShieldsLeft"), "Shields banked for this level: 2");
}

TEST_F(UIGameOverTest, ALevelWithoutBankedShieldsShowsZero) {
    // A stale 7 is planted first, so the 0 must come from the screen setting the token as it
    // opens.
    loc_->SetTokenValue("GameOverAgainCount", "7");
    Show(5);
    EXPECT_EQ(loc_->GetTokenValue("GameOverAgainCount"), "0");
    EXPECT_EQ(Label("Panel/ShieldsLeft"), "Shields banked for this level: 0");
}

TEST_F(UIGameOverTest, TheDecorationFollowsTheChapterOfTheLevel) {
    struct Case {
        int level;
        bool single;
    };
    // Levels 10 and 11 sit on either side of the switch: 10 still shows objSingle, 11 shows
    // objUltimate.
    for (const Case c : {Case{1, true}, Case{10, true}, Case{11, false}, Case{50, false}}) {
        UIGameOver& screen = Show(c.level);
        EXPECT_EQ(screen.objSingle->ActiveSelf(), c.single) << "level " << c.level;
        EXPECT_EQ(screen.objUltimate->ActiveSelf(), !c.single) << "level " << c.level;
        screens().CloseUIGameOver();
        Frame();
    }
}

TEST_F(UIGameOverTest, AnAdClosedWithoutARewardChangesNothing) {
    gm().currentLevel = 14;
    UIGameOver& screen = Show(14);
    const int banked = gm().BuffManagerComp->GetDefenseCount();
    screen.OnRewardCallback(false);
    Frame();
    EXPECT_EQ(gm().BuffManagerComp->GetDefenseCount(), banked);
    EXPECT_NE(UIManager::Shown(screens().UIGameOverGo), nullptr);
}

TEST_F(UIGameOverTest, AnAdRequestWithoutAnAdServiceOnlyRemembersTheRequester) {
    gm().currentLevel = 14;
    UIGameOver& screen = Show(14);
    const int banked = gm().BuffManagerComp->GetDefenseCount();
    screen.GameOverAddDefenseBuff();
    Frame();
    EXPECT_EQ(AdManager::Instance()->callbackClass.Get(), &screen);
    EXPECT_EQ(AdManager::Instance()->callbackMethod, "OnRewardCallback");
    EXPECT_EQ(gm().BuffManagerComp->GetDefenseCount(), banked);
    EXPECT_NE(UIManager::Shown(screens().UIGameOverGo), nullptr);
}

TEST_F(UIGameOverTest, TheRetryButtonIsWiredAtSetUpAndTheAdButtonInTheTemplate) {
    UIGameOver& screen = Show(3);
    EXPECT_EQ(screen.StartBtn->onClick.ListenerCount(), 1u);
    auto* ad = Find("UICanvas/UIGameOver/Panel/AdBtn")->GetComponent<Button>();
    // Calls stored in the template and listeners added in code are counted apart; the assert also
    // guards the index below.
    ASSERT_EQ(ad->onClick.persistentCalls.size(), 1u);
    EXPECT_EQ(ad->onClick.persistentCalls[0].method, "GameOverAddDefenseBuff");
}

}  // namespace
}  // namespace ov::test

