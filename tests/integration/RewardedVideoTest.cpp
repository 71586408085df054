// Rewarded videos on the real game: the game over screen asks for one, the ad plays as an overlay
// above everything, and its close hands the outcome to the requester. The service's answers are
// set through the driver, as a tester would.
#include "ServicesFixture.h"
#include "scene/Component.h"
#include "facades/AdManager.h"
#include "services/AdOverlay.h"
#include "facades/ATCallbackListener.h"
#include "templates/TypeRegistry.h"
#include "ui/UILayout.h"

// A second requester of ads, with one handler of the agreed shape and one of another name.
class RewardProbe : public ov::Component {
    OV_COMPONENT(RewardProbe)
public:
    // Outcomes are kept in the order they arrive. An empty list means the handler was not called,
    // which a single bool could not tell apart from a call with false.
    std::vector<bool> calls;
    void OnProbeReward(bool isReward) { calls.push_back(isReward); }
};
// The ad facade is given its handler as a name, so the method has to be registered under that
// name. An unregistered name leads to the "has no public handler" log line instead of a call.
OV_REGISTER_COMPONENT(RewardProbe, [](ov::TypeBuilder<RewardProbe>& t) { t.Method("OnProbeReward", &RewardProbe::OnProbeReward); });

namespace ov::test {
namespace {

constexpr const char* kLoadingTip = "No video is ready yet. Please try again later.";

// Most tests begin with ReadyAtGameOver, press the ad button, and end the ad through the overlay's
// button or a driver command. The outcome is then read from the log, the banked shields and
// whether the game over screen is still there.
class RewardedVideoTest : public ServicesFixture {
protected:
    /// A first launch whose Accept starts the ads (under PIPL), then a crash in level 1 with an ad loaded.
    void ReadyAtGameOver(const std::vector<std::string>& commands = {}, bool adLoaded = true) {
        // The order matters: the ads start only after Accept has settled a consent level, and the
        // ad button belongs to the game over screen that the crash brings up.
        Start(commands);
        AcceptFirstLaunch();
        CrashInLevelOne();
        ASSERT_TRUE(ads().Started()) << LogText();
        // Comparing with adLoaded serves both kinds of caller. A test without fill passes false
        // and so requires that no ad becomes ready.
        ASSERT_EQ(WaitForAd(), adLoaded) << LogText();
    }
    void ClickAd() { Click("UICanvas/UIGameOver/Panel/AdBtn"); }
    bool OverlayShown() { return Exists("AdOverlay"); }
};

TEST_F(RewardedVideoTest, ARequestWhileTheServiceNeverStartedShowsTheLoadingTipAndCallsNobody) {
    struct Case {
        const char* name;
        std::vector<std::string> commands;
        // Proof that the case failed for its own reason, since both cases look the same on screen.
        const char* logged;
    };
    const Case cases[] = {
        // The consent check fails, so no PIPL, and outside the EEA Accept settles no consent level.
        {"no consent level", {"service analytics consents fail", "service eea out"}, "catch:"},
        {"start-up failed", {"service ads start fail the ad network is down"},
         "Developer callback SDK initFail:the ad network is down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.commands);
        AcceptFirstLaunch();
        CrashInLevelOne();
        EXPECT_TRUE(Logged(c.logged)) << LogText();
        EXPECT_FALSE(ads().Started());
        ClickAd();
        Frames(2);
        EXPECT_EQ(Toasts(), std::vector<std::string>{kLoadingTip});
        EXPECT_FALSE(OverlayShown());
        EXPECT_TRUE(Exists("UICanvas/UIGameOver")) << "the game over screen stays as it was";
        EXPECT_EQ(Banked(), 0);
        EXPECT_FALSE(Logged("onRewardedVideoAdPlayClosed"));
    }
}

// The order is read from positions in the log: each line must lie no earlier than the one before
// it. The search starts from 0, so a first line at the very beginning of the log is accepted.
TEST_F(RewardedVideoTest, TheServiceRaisesItsStartAndLoadingEventsInOrder) {
    ReadyAtGameOver();
    const char* order[] = {"Developer Develop callback SDK initSuccess",  "Developer init video....placementId:b5f1c2e3d4b6a8",
                           "Developer startLoadingADSource------",        "Developer startBiddingADSource------",
                           "Developer finishBiddingADSource------",       "Developer finishLoadingADSource------",
                           "Developer onRewardedVideoAdLoaded------"};
    size_t last = 0;
    for (const char* line : order) {
        const size_t at = LogPos(line);
        // A missing line has to stop the test here, because npos would pass the order check and
        // then make each later line look too early.
        ASSERT_NE(at, std::string::npos) << line << "\n" << LogText();
        EXPECT_GE(at, last) << line << " came too early";
        last = at;
    }
    EXPECT_EQ(Count("Developer init video"), 1);
}

TEST_F(RewardedVideoTest, TheCloseHandsTheOutcomeToTheGameOverScreenOnce) {
    struct Case {
        const char* name;
        const char* close;  // driver command, or null to press the overlay's close button
        // The countdown lasts 15 seconds, so 16 earns the reward and 3 does not. The driver cases
        // wait 0 seconds because their command decides the outcome itself.
        double watchSeconds;
        bool rewarded;
    };
    const Case cases[] = {
        {"watched to the end, closed by the button", nullptr, 16, true},
        {"closed early by the button", nullptr, 3, false},
        {"watched to the end (driver)", "service ads close reward", 0, true},
        {"skipped (driver)", "service ads close skip", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadyAtGameOver();
        ClickAd();
        ASSERT_TRUE(OverlayShown());
        EXPECT_TRUE(Logged("Developer onRewardedVideoAdPlayStart------"));
        Run("seconds " + std::to_string(c.watchSeconds));
        // This is checked before the close. In the driver's reward case nothing has been earned
        // yet at this point, and the close command brings the reward event with it.
        EXPECT_EQ(Logged("Developer onReward------"), c.watchSeconds >= 15) << "the reward comes at the countdown's end";
        if (c.close) {
            Run(c.close);
        } else {
            Click("AdOverlay/CloseBtn");
        }
        Frames(2);
        EXPECT_FALSE(OverlayShown());
        // The whole line with its outcome is counted, so a second close event with the same
        // outcome would fail as well.
        EXPECT_EQ(Count(std::string("Developer onRewardedVideoAdPlayClosed------isReward:") + (c.rewarded ? "True" : "False")), 1);
        if (c.rewarded) {
            EXPECT_LT(LogPos("Developer onReward------"), LogPos("onRewardedVideoAdPlayClosed")) << "reward, then close";
            EXPECT_EQ(Count("Developer onRewardedVideoAdPlayEnd------"), 1);
            EXPECT_EQ(Banked(), 3) << "one watched video banks three shields";
            EXPECT_FALSE(Exists("UICanvas/UIGameOver")) << "and restarts the level";
            EXPECT_TRUE(Exists("UICanvas/UIStart"));
        } else {
            EXPECT_EQ(Banked(), 0);
            EXPECT_TRUE(Exists("UICanvas/UIGameOver"));
        }
        EXPECT_EQ(AdManager::Instance()->callbackMethod, "OnRewardCallback") << "the requester stays stored";
    }
}

// The facade stores one requester at a time. The probe's request arrives while the first ad is
// still playing and takes the game over screen's place, so the single close goes to the probe
// alone.
TEST_F(RewardedVideoTest, TheSecondOfTwoRequestsBeforeTheCloseIsTheOneCalled) {
    ReadyAtGameOver();
    ClickAd();
    ASSERT_TRUE(OverlayShown());
    RewardProbe* probe = engine().scene().CreateObject("Probe")->AddComponent<RewardProbe>();
    AdManager& facade = *AdManager::Instance();
    // The placement and scene are the game's own, so only the requester and the handler name
    // differ from a press on the ad button.
    facade.ShowRewardVideo(probe, "OnProbeReward", facade.GetPlacementIdRewardvideoDefense(),
                           facade.GetSceneIdRewardvideoDefense());
    Run("service ads close reward");
    Frames(2);
    EXPECT_EQ(probe->calls, std::vector<bool>{true});
    EXPECT_EQ(Banked(), 0) << "the game over screen was not called";
    EXPECT_TRUE(Exists("UICanvas/UIGameOver"));
}

// The handler name is looked up when the ad closes, not when it is requested. The overlay
// therefore appears normally, and the missing method shows only in the log afterwards.
TEST_F(RewardedVideoTest, ACloseWithoutAHandlerOfTheStoredNameCallsNothingAndSaysSo) {
    ReadyAtGameOver();
    RewardProbe* probe = engine().scene().CreateObject("Probe")->AddComponent<RewardProbe>();
    AdManager& facade = *AdManager::Instance();
    facade.ShowRewardVideo(probe, "OnMissingHandler", facade.GetPlacementIdRewardvideoDefense(),
                           facade.GetSceneIdRewardvideoDefense());
    ASSERT_TRUE(OverlayShown());
    Run("service ads close reward");
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(Logged("has no public handler \"OnMissingHandler\"")) << LogText();
}

TEST_F(RewardedVideoTest, APlayFailureIsLoggedAndNobodyIsCalled) {
    // The first word after play-fail is the code and the rest is the message. The ad still loads,
    // so the failure comes at the moment of playing.
    ReadyAtGameOver({"service ads play-fail 3003 the video would not play"});
    ClickAd();
    Frames(2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Logged("Developer onRewardedVideoAdPlayFail------code:3003---message:the video would not play"));
    // A failed play raises no close event. The close is what calls the requester, so the game over
    // screen stays and nothing is banked.
    EXPECT_FALSE(Logged("onRewardedVideoAdPlayClosed"));
    EXPECT_TRUE(Exists("UICanvas/UIGameOver"));
    EXPECT_EQ(Banked(), 0);
}

TEST_F(RewardedVideoTest, WithoutFillTheLoadFailsAndTheServiceKeepsTrying) {
    ReadyAtGameOver({"service ads ready off"}, false);
    EXPECT_TRUE(Logged("Developer onRewardedVideoAdLoadFail------:code2001--message:no fill")) << LogText();
    EXPECT_TRUE(Logged("Developer failToLoadADSource------"));
    EXPECT_TRUE(Logged("Developer failBiddingADSource------"));
    ClickAd();
    Frames(2);
    EXPECT_EQ(Toasts(), std::vector<std::string>{kLoadingTip});
    // The count is taken just before the wait. With a load every two seconds, 4.5 seconds leave
    // room for at least two more failures wherever the current interval stands.
    const int failures = Count("onRewardedVideoAdLoadFail");
    Run("seconds 4.5");
    EXPECT_GE(Count("onRewardedVideoAdLoadFail"), failures + 2) << "a load every two seconds";
    EXPECT_EQ(Run("service ads ready on").Root().Get("ready").AsBool(), true);
    Frames(60);  // past the toast gate
    ClickAd();
    EXPECT_TRUE(OverlayShown());
}

TEST_F(RewardedVideoTest, ASecondStartUpRegistersThePlacementAgainButKeepsTheListener) {
    ReadyAtGameOver();
    // Holding a shared pointer keeps the first listener alive. A replacement could not then reuse
    // its address and pass for the same object in the comparison at the end.
    const std::shared_ptr<ATCallbackListener> listener = AdManager::Instance()->callbackListener;
    ASSERT_NE(listener, nullptr);
    AdManager::Instance()->InitAdSDK();
    // The loaded ad stays ready while the second start-up answers: a press now shows it.
    EXPECT_TRUE(ads().AutoLoadAdReady(PlacementId()));
    ClickAd();
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(Toasts().empty());
    Run("service ads close skip");
    // Gives the second start-up time to answer before its success line is counted.
    Run("seconds 1");
    EXPECT_EQ(Count("Developer Develop callback SDK initSuccess"), 2);
    EXPECT_EQ(AdManager::Instance()->callbackListener, listener);
    EXPECT_EQ(Count("Developer init video....placementId:"), 1);
}

TEST_F(RewardedVideoTest, TheOverlayCoversEveryCanvasAndCountsDown) {
    ReadyAtGameOver();
    ClickAd();
    ASSERT_TRUE(OverlayShown());
    // Whatever lies under the ad cannot be pressed while it plays.
    EXPECT_EQ(Try("click UICanvas/UIGameOver/Panel/RetryBtn").Root().Get("hit").AsString().rfind("AdOverlay", 0), 0u);
    // Five of the fifteen seconds are used up, so ten must be left both in the service's state and
    // in the label the player sees.
    Run("seconds 5");
    const JsonDocument state = Run("service state");
    const double left = state.Root().Get("state").Get("ads").Get("secondsLeft").AsNumber();
    EXPECT_NEAR(left, 10, 0.05);
    EXPECT_EQ(engine().scene().Find("AdOverlay/Countdown/Label")->GetComponent<Text>()->text, "Reward in 10 s");
    // A word other than reward or skip is answered with ok set to false.
    EXPECT_EQ(Try("service ads close maybe").Root().Get("ok").AsBool(), false);
}

TEST_F(RewardedVideoTest, TheVideoIsDrawnOnlyOnItsCard) {
    ReadyAtGameOver();
    ClickAd();
    ASSERT_TRUE(OverlayShown());
    UINodeState card, cloud;
    ASSERT_TRUE(UILayout::StateOf(*engine().scene().Find("AdOverlay/Video"), card));
    // The card's rectangle is taken once and serves as the measure for the clouds at every step.
    const Rect edge = card.geometry.ScreenRect();
    bool straddled = false;
    // Twelve steps of one second stay within the fifteen-second countdown, and the loop ends after
    // the first step in which a cloud crosses an edge.
    for (int i = 0; i < 12 && !straddled; ++i) {  // the clouds cross the card's edges in turn
        Run("seconds 1");
        for (const char* name : {"AdOverlay/Video/CloudA", "AdOverlay/Video/CloudB"}) {
            ASSERT_TRUE(UILayout::StateOf(*engine().scene().Find(name), cloud));
            const Rect r = cloud.geometry.ScreenRect();
            // A cloud lying fully within the card sideways needs no clipping and proves nothing.
            // On a card from 100 to 500, a cloud at 90 with a width of 40 sticks out on the left
            // and goes on to the clip checks.
            if (r.x >= edge.x && r.x + r.w <= edge.x + edge.w) continue;
            straddled = true;
            // The clip is optional, so it has to be present before its edges are read.
            ASSERT_TRUE(cloud.geometry.clip.has_value()) << name << " is drawn past the card";
            EXPECT_EQ(cloud.geometry.clip->x, edge.x);
            EXPECT_EQ(cloud.geometry.clip->w, edge.w);
        }
    }
    // Without this the test would pass with no clip checked at all if the clouds stayed inside the
    // card.
    EXPECT_TRUE(straddled) << "no cloud reached an edge of the card";
}

TEST_F(RewardedVideoTest, TheConsentLevelIsKeptAcrossLaunches) {
    Start();
    AcceptFirstLaunch(false);
    EXPECT_EQ(ads().GetConsentLevel(), AdConsentLevel::NonPersonalized);
    Relaunch();
    // Read straight after the relaunch, without waiting for the start-up checks, so the level has
    // to come from storage and not from a new decision.
    EXPECT_EQ(ads().GetConsentLevel(), AdConsentLevel::NonPersonalized);
    // The level is stored as a number, and 2 is the refusal made at the start of the test.
    EXPECT_EQ(prefs().GetInt(AdMediation::kConsentLevelKey), 2);
}

}  // namespace
}  // namespace ov::test

namespace ov::test {
namespace {

// One run covers both halves of the services' work, from the first consent check through Accept to
// the closed ad, so the expected list also fixes the order between privacy and ads.
TEST_F(RewardedVideoTest, TheEventJournalTellsWhatTheServicesDidInOrder) {
    ReadyAtGameOver();
    ClickAd();
    Run("service ads close reward");
    const JsonDocument answer = Run("events");
    std::vector<std::string> names;
    const JsonView events = answer.Root().Get("events");
    // The journal holds entries of other kinds too, so only those marked "service" are kept, in
    // their original order.
    for (size_t i = 0; i < events.Size(); ++i)
        if (events.At(i).Get("kind").AsString() == "service") names.push_back(events.At(i).Get("name").AsString());
    const std::vector<std::string> expected = {
        "consents checked", "eea checked",     "opt-out fetched",     "consent dialog shown", "consent dialog completed",
        "ad consent level", "consent applied", "runtime initialized", "ad service started",   "ad loaded",
        "ad shown",         "ad reward",       "ad closed"};
    // Other services (the identity service) have their own entries in between.
    auto at = names.begin();
    for (const std::string& name : expected) {
        // The search resumes at the previous match, so the expected names must appear in this
        // order while other entries may lie between them. The match itself is not skipped, which
        // makes no difference because the expected names are all distinct.
        at = std::find(at, names.end(), name);
        ASSERT_NE(at, names.end()) << name << " missing or out of order in " << ::testing::PrintToString(names);
    }
}

}  // namespace
}  // namespace ov::test
