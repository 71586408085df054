// The privacy start-up and the consent dialog on the real game: which regime applies, when the
// ad service starts, what the dialog offers and stores, and how it behaves from the settings.
// The services' answers are set through the driver before the first frame, as a tester would.
#include <chrono>
#include <fstream>
#include <thread>

#include "ServicesFixture.h"
#include "engine/Engine.h"
#include "core/OVUtility.h"
#include "services/NativeAlertView.h"
#include "input/Input.h"
#include "render/Renderer.h"
#include "ui/RectTransform.h"
#include "ui/UILayout.h"
#include "ui/ScrollArea.h"
#include "ui/UISystem.h"
#include "facades/OVAppConsent.h"
#include "facades/PrivacyController.h"

namespace ov::test {
namespace {

// A test gives Start its driver commands, waits for the dialog or accepts it, and then checks the
// outcome in the log, the stored record and the service objects. Second-launch tests go Start,
// AcceptFirstLaunch, Relaunch, Settle and only then OpenFromSettings, because the first launch
// brings up its own dialog. Tests that loop over a table call Start again for each case, so one
// case does not build on the choices of the one before.
class PrivacyConsentTest : public ServicesFixture {
protected:
    // The record is returned as raw JSON text. Callers compare it character for character, so a
    // change in spacing or key order in the stored form breaks them.
    std::string StoredRecord() { return prefs().GetString(OVAppConsent::OVStorageKey, ""); }
    /// The settings screen's privacy button, from the home screen.
    void OpenFromSettings() {
        Click("UICanvas/UIMain/SettingBtn");
        Frames(30);
        Click("UICanvas/UISetting/Panel/PrivacyBtn");
        // ASSERT needs a void function and leaves only this helper. After a failure here the
        // calling test carries on with its own next line.
        ASSERT_TRUE(WaitFor(kAccept, 1));
    }
    /// Lets a relaunch's start-up checks finish.
    void Settle() {
        // The wait comes first because the guest question is dealt with only if it is on screen by
        // then.
        Run("seconds 1.5");
        GoOnAsGuestIfAsked();
    }
};

// The log line and the stored list are checked separately because they differ. For "gdpr,pipl" the
// log counts two identifiers, yet consentIdentifiers ends up holding the single entry "pipl". Even
// an answer with no identifiers gives that entry.
TEST_F(PrivacyConsentTest, UnderThisBuildAnySuccessfulAnswerMeansPipl) {
    struct Case {
        // The identifiers are separated by commas, and "-" stands for a successful answer with an
        // empty list.
        const char* answer;
        const char* listed;  // the log line counting the answer
    };
    const Case cases[] = {{"-", "consentIdentifiers List:0"},
                          {"gdpr", "consentIdentifiers List:1\ngdpr\n"},
                          {"gdpr,pipl", "consentIdentifiers List:2\ngdpr\npipl\n"},
                          {"pipl", "consentIdentifiers List:1\npipl\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Start({std::string("service analytics consents ") + c.answer});
        // Switched off by hand before the checks run, so finding it active afterwards proves that
        // the consent check turned it on.
        gm().UserAuthRoot->SetActive(false);
        Run("seconds 0.5");
        EXPECT_TRUE(Logged(c.listed)) << LogText();
        EXPECT_EQ(PrivacyController::consentIdentifiers, std::vector<std::string>{"pipl"});
        EXPECT_TRUE(PrivacyController::IsPipl());
        EXPECT_TRUE(gm().UserAuthRoot->ActiveSelf()) << "SetPipl(true) switches the identity objects on";
        EXPECT_TRUE(gm().AntiAddictionApiGo->ActiveSelf());
    }
}

// IsPipl reads nothing but the static identifier list, so a plain TEST without a running game is
// enough. Position matters: {"pipl", "gdpr"} counts and {"gdpr", "pipl"} does not. The comparison
// is exact, so capitals or a leading space make it false.
TEST(PrivacyControllerIsPipl, OnlyAFirstIdentifierOfExactlyPiplCounts) {
    struct Case {
        std::vector<std::string> ids;
        bool pipl;
    };
    const Case cases[] = {{{}, false},          {{"pipl"}, true},          {{"pipl", "gdpr"}, true},
                          {{"gdpr", "pipl"}, false}, {{"PIPL"}, false}, {{" pipl"}, false}};
    for (const Case& c : cases) {
        PrivacyController::consentIdentifiers = c.ids;
        EXPECT_EQ(PrivacyController::IsPipl(), c.pipl) << ::testing::PrintToString(c.ids);
    }
    // The list is static and outlives this test. Without the clearing, the last case's identifier
    // would still be there for whatever runs next in the process.
    PrivacyController::consentIdentifiers.clear();
}

// The two start-up checks are independent: the consent check throws, and the region check still
// logs its answer. The dialog has to appear as well, which is why the test waits for the Accept
// button before it looks at the log.
TEST_F(PrivacyConsentTest, AFailedConsentCheckShowsTheNetworkNoticeAndTheEEACheckStillRuns) {
    Start({"service analytics consents fail"});
    // Set to inactive first so that "keeps its state" can be observed. A SetPipl(true) would
    // switch it on, as it does after a successful check.
    gm().AntiAddictionApiGo->SetActive(false);
    ASSERT_TRUE(WaitFor(kAccept));
    EXPECT_TRUE(Logged("catch:ConsentCheckException: the analytics service could not be reached")) << LogText();
    EXPECT_TRUE(Exists("UICanvas/UINetError")) << LogText();
    EXPECT_FALSE(PrivacyController::IsPipl());
    EXPECT_FALSE(gm().AntiAddictionApiGo->ActiveSelf()) << "SetPipl is not sent: the objects keep their state";
    EXPECT_TRUE(Logged("EEARegionDeal:False"));
    // The counting line belongs to a successful answer, so its absence shows that the failure was
    // not treated as an empty list.
    EXPECT_FALSE(Logged("consentIdentifiers List:"));
}

// The first five cases let the region code decide, and the last three show that a driver answer
// overrides it: USA with "in" is true, FRA with "out" is false. Norway counts although it is
// outside the EU. A missing region and an "unknown" answer both read as not in the EEA.
TEST_F(PrivacyConsentTest, TheEEAAnswerComesFromTheRegionOrFromTheDriver) {
    struct Case {
        std::optional<std::string> region;
        const char* command;  // or null
        const char* logged;
    };
    const Case cases[] = {{std::string("FRA"), nullptr, "EEARegionDeal:True"},
                          {std::string("NOR"), nullptr, "EEARegionDeal:True"},
                          {std::string("CHN"), nullptr, "EEARegionDeal:False"},
                          {std::string("GBR"), nullptr, "EEARegionDeal:False"},
                          {std::nullopt, nullptr, "EEARegionDeal:False"},
                          {std::string("USA"), "service eea in", "EEARegionDeal:True"},
                          {std::string("FRA"), "service eea out", "EEARegionDeal:False"},
                          {std::string("FRA"), "service eea unknown", "EEARegionDeal:False"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.region.value_or("no region")) + " " + (c.command ? c.command : ""));
        // A case without a command must pass an empty list. Building a std::string from the null
        // pointer would be undefined behaviour.
        Start(c.command ? std::vector<std::string>{c.command} : std::vector<std::string>{}, c.region);
        Run("seconds 0.6");
        EXPECT_TRUE(Logged(c.logged)) << LogText();
        // The expected flag is taken from the end of the expected log line, so each case states
        // its answer once and the two checks cannot drift apart.
        EXPECT_EQ(PrivacyController::mIsInEEARegion, std::string(c.logged).ends_with("True"));
    }
}

// The ads toggle decides which consent level is set, and the regime decides whether one is set at
// all. With PIPL or the EEA in force, on gives Personalized and off gives NonPersonalized, and the
// ads start either way. With neither, the level stays Unknown and the ads do not start.
TEST_F(PrivacyConsentTest, AcceptOnTheFirstLaunchSettlesTheAdConsentLevelAndStartsTheAds) {
    struct Case {
        const char* name;
        std::vector<std::string> commands;
        bool adsOn;
        AdConsentLevel level;
        bool started;
    };
    // An empty command list means PIPL, because the consent check then succeeds. The last two
    // cases make that check fail, which leaves the region answer alone to decide.
    const Case cases[] = {
        {"PIPL, ads on", {}, true, AdConsentLevel::Personalized, true},
        {"PIPL, ads off", {}, false, AdConsentLevel::NonPersonalized, true},
        {"EEA only, ads on", {"service analytics consents fail", "service eea in"}, true, AdConsentLevel::Personalized, true},
        {"neither", {"service analytics consents fail", "service eea out"}, true, AdConsentLevel::Unknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.commands);
        AcceptFirstLaunch(c.adsOn);
        Run("seconds 1");
        EXPECT_EQ(ads().GetConsentLevel(), c.level);
        EXPECT_EQ(ads().Started(), c.started);
        // The choice is stored under every regime, 1 for yes and 2 for no. In the "neither" case
        // the record therefore says 1 although no consent level was set.
        EXPECT_EQ(StoredRecord(), c.adsOn ? "{\"advertisingConsent\":1}" : "{\"advertisingConsent\":2}");
        EXPECT_EQ(Engine::Get().Find<MobileServices>()->AdvertisingConsent(),
                  c.adsOn ? DataPrivacyConsent::Granted : DataPrivacyConsent::Revoked);
        EXPECT_FALSE(OVUtility::IsFirstLaunch());
        EXPECT_TRUE(Engine::Get().Find<MobileServices>()->IsInitialized()) << "the runtime starts with the first answer";
        EXPECT_EQ(Engine::Get().Find<MobileServices>()->OpenAlert(), nullptr) << "no alert on the first answer";
        EXPECT_TRUE(Logged(std::string("Toggle ID: em-ov-consent-toggle-ads; Value: ") + (c.adsOn ? "True" : "False")));
        // This value does not depend on the case: the analytics toggle is on and cannot be
        // switched by the player.
        EXPECT_TRUE(Logged("Toggle ID: em-ov-consent-toggle-unity-analytics; Value: True"));
        // A later launch keeps it that way: without a level the ads never start.
        Relaunch();
        Settle();
        EXPECT_EQ(ads().Started(), c.started);
        EXPECT_FALSE(Exists("ConsentDialog")) << "the dialog is only shown on the first launch";
    }
}

TEST_F(PrivacyConsentTest, ASecondLaunchStartsTheAdsBeforeTheOptOutFetchEnds) {
    Start();
    AcceptFirstLaunch();
    Relaunch();
    Settle();
    const size_t start = LogPos("ad service: starting");
    const size_t fetched = LogPos("success FetchUnityAnalyticsOptOutURL:");
    // Both positions must be found before they are compared. npos is the largest size_t, so a
    // missing fetch line would otherwise make the comparison below succeed.
    ASSERT_NE(start, std::string::npos) << LogText();
    ASSERT_NE(fetched, std::string::npos);
    EXPECT_LT(start, fetched);
    EXPECT_TRUE(ads().Started());
}

TEST_F(PrivacyConsentTest, TheDialogComposesItsTextsTogglesAndButton) {
    // A recognisable opt-out address, looked for again among the links of the analytics
    // description.
    Start({"service analytics optout https://opt.example/out?id=7"});
    ASSERT_TRUE(WaitFor(kAccept));
    ConsentDialogView* view = Dialog();
    ASSERT_NE(view, nullptr);
    const std::vector<RichText*> texts = view->Texts();
    ASSERT_EQ(texts.size(), 4u) << "first paragraph, two toggle descriptions, second paragraph";
    // Searching backwards from position 0 can match only at position 0, so this is a starts-with
    // test.
    EXPECT_EQ(texts[0]->PlainText().rfind("This app collects certain information", 0), 0u);
    // The search is literal, including the two spaces after "analytics" in the composed text.
    EXPECT_NE(texts[0]->PlainText().find("analytics  purposes. We strictly follow our Privacy Policy to access"),
              std::string::npos);
    EXPECT_EQ(texts[0]->Links(), std::vector<std::string>{"https://orvantis.example/privacy"});
    EXPECT_NE(texts[1]->PlainText().find("AdMob and Unity Adsand TopOn."), std::string::npos) << texts[1]->PlainText();
    EXPECT_EQ(texts[1]->Links().size(), 3u);
    EXPECT_EQ(texts[2]->Links(), std::vector<std::string>{"https://opt.example/out?id=7"});
    // This paragraph is compared as markup, tags included, while the texts above are compared as
    // the player reads them.
    EXPECT_EQ(texts[3]->markup, PrivacyController::EnSecondParagraph);
    EXPECT_EQ(engine().scene().Find("ConsentDialog/Panel/Title")->GetComponent<Text>()->text, "Data Privacy Consent");
    ASSERT_NE(DialogToggle(kAnalyticsToggle), nullptr);
    EXPECT_TRUE(DialogToggle(kAnalyticsToggle)->isOn);
    EXPECT_FALSE(DialogToggle(kAnalyticsToggle)->interactable);
    EXPECT_FALSE(Exists("ConsentDialog/Panel/CloseBtn")) << "the first launch's dialog cannot be dismissed";
    EXPECT_EQ(engine().scene().Find(std::string(kAccept) + "/Label")->GetComponent<Text>()->text, "Accept");
}

TEST_F(PrivacyConsentTest, TheAcceptButtonIsDrawnInTheBodyColourTheDialogAsksFor) {
    Start();
    ASSERT_TRUE(WaitFor(kAccept));
    Frames(30);  // the dialog fully in
    UINodeState state;
    ASSERT_TRUE(UILayout::StateOf(*engine().scene().Find(kAccept), state));
    // The rectangle comes from the laid-out node, so the sampled pixel follows the button if the
    // layout moves it. The point lies a fifth of the way across and just over half way down.
    const Rect r = state.geometry.ScreenRect();
    // The face left of the label, below the highlight: (66, 179, 255) within rounding.
    const Color c = engine().Require<Renderer>().PixelAt(int(r.x + r.w * 0.2f), int(r.y + r.h * 0.55f));
    // The channels are read as fractions of one and scaled to 0..255. The margin of 2 absorbs
    // rounding in the blending and in the pixel format.
    EXPECT_NEAR(c.r * 255, 66, 2);
    EXPECT_NEAR(c.g * 255, 179, 2);
    EXPECT_NEAR(c.b * 255, 255, 2);
}

TEST_F(PrivacyConsentTest, FlippingTheAdsToggleLogsItAndItsDescriptionFollows) {
    Start();
    ASSERT_TRUE(WaitFor(kAccept));
    // The pointer is kept across the click. Reading the new text through it shows that the flip
    // changes this description in place and does not rebuild the dialog.
    RichText* description = Dialog()->DescriptionOf(kAdsToggle);
    EXPECT_EQ(description->markup, PrivacyController::EnAdsToggleOnDesc());
    ClickToggle(kAdsToggle);
    EXPECT_FALSE(DialogToggle(kAdsToggle)->isOn);
    EXPECT_EQ(description->markup, PrivacyController::EnAdsToggleOffDesc());
    // The expected text spans two log lines, so it also requires that nothing is logged between
    // them.
    EXPECT_TRUE(Logged("ToggleStateUpdated. ID: em-ov-consent-toggle-ads; new value: False\nPreviewDialog_ToggleStateUpdated."));
    ClickToggle(kAnalyticsToggle);
    EXPECT_TRUE(DialogToggle(kAnalyticsToggle)->isOn) << "the analytics toggle cannot be switched";
}

TEST_F(PrivacyConsentTest, AFailedOptOutFetchOffersTheUnavailableTextWithItsBoldPart) {
    // Everything after "fail" becomes the error message, which then has to turn up in both log
    // lines checked below.
    Start({"service analytics optout fail the request timed out"});
    ASSERT_TRUE(WaitFor(kAccept));
    EXPECT_TRUE(Logged("error FetchUnityAnalyticsOptOutURL:the request timed out"));
    EXPECT_TRUE(Logged("Warning: Fetching Unity Analytics opt-out URL failed with error: the request timed out"));
    EXPECT_EQ(PrivacyController::AnalyticsOptOutURL, std::optional<std::string>(""));
    RichText* description = Dialog()->DescriptionOf(kAnalyticsToggle);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->markup, PrivacyController::EnAnalyticsToggleUnavailDesc);
    std::vector<std::string> links;
    // Parse returns the styled spans and fills links as it goes. The list must still be empty
    // afterwards, because without a fetched address there is nothing to offer as a link.
    const auto spans = RichText::Parse(description->markup, links);
    std::vector<std::string> bold;
    for (const auto& s : spans)
        if (s.bold) bold.push_back(s.text);
    EXPECT_EQ(bold, std::vector<std::string>{"can't be fetched now"});
    EXPECT_TRUE(links.empty());
}

TEST_F(PrivacyConsentTest, FromTheSettingsTheDialogShowsTheStoredChoiceAndAcceptSaysConsentUpdated) {
    Start();
    // Refusing first stores 2 and sets the level to NonPersonalized. That makes both later checks
    // telling: the toggle has to open switched off, and the level has to survive a change of mind.
    AcceptFirstLaunch(false);
    Relaunch();
    Settle();
    ASSERT_TRUE(Engine::Get().Find<MobileServices>()->IsInitialized()) << "a stored answer lets the runtime start by itself";
    OpenFromSettings();
    ASSERT_TRUE(Exists("ConsentDialog/Panel/CloseBtn")) << "dismissible from the settings";
    EXPECT_FALSE(DialogToggle(kAdsToggle)->isOn) << "the stored choice was no";
    ClickToggle(kAdsToggle);
    Click(kAccept);
    Frames(2);
    EXPECT_EQ(StoredRecord(), "{\"advertisingConsent\":1}");
    NativeAlertView* alert = Engine::Get().Find<MobileServices>()->OpenAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title(), "Consent Updated");
    EXPECT_EQ(alert->Message(), PrivacyController::ConsentUpdatedMessage);
    // The record has just gone from 2 to 1, yet the level is still the one settled by the first
    // Accept.
    EXPECT_EQ(ads().GetConsentLevel(), AdConsentLevel::NonPersonalized) << "only the first launch sets the level";
    Click("NativeAlert/Panel/OkBtn");
    Frames(2);
    EXPECT_FALSE(Exists("NativeAlert"));
}

// The damaged samples are plain text, a value of the wrong type, an array at the root, a number
// outside the known choices and JSON cut off before its closing brace.
TEST_F(PrivacyConsentTest, ADamagedConsentRecordReadsAsNoneWithOneLineAndTheAdsToggleStartsOn) {
    struct Case {
        const char* stored;
        bool damaged;
    };
    const Case cases[] = {{"not json at all", true},
                          {"{\"advertisingConsent\":\"yes\"}", true},
                          {"[2]", true},
                          {"{\"advertisingConsent\":9}", true},
                          {"{\"advertisingConsent\":2", true},
                          {"{\"advertisingConsent\":2}", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Start();
        AcceptFirstLaunch();
        // Written over the good record after the first launch, because the settings button is
        // reached from the home screen and the relaunch has to find the bad text already stored.
        prefs().SetString(OVAppConsent::OVStorageKey, c.stored);
        Relaunch();
        Settle();
        OpenFromSettings();
        // Counted after both the relaunch and the opening of the dialog, so reading the record
        // more than once must not repeat the complaint.
        EXPECT_EQ(Count("is not a consent record; it reads as none"), c.damaged ? 1 : 0) << LogText();
        // The one intact record holds a refusal, so its toggle is off, while a damaged record
        // falls back to on. The damaged flag can therefore serve directly as the expected toggle
        // state.
        EXPECT_EQ(DialogToggle(kAdsToggle)->isOn, c.damaged);
        EXPECT_EQ(prefs().GetString(OVAppConsent::OVStorageKey, ""), c.stored) << "reading destroys nothing";
    }
}

TEST_F(PrivacyConsentTest, TheDialogScrollsWhenItsTextsDoNotFitAndStopsAtTheirEnd) {
    Start();
    ASSERT_TRUE(WaitFor(kAccept));
    ScrollArea* scroll = Dialog()->Scroll();
    ASSERT_GT(scroll->MaxOffset(), 0) << "the texts are longer than the viewport";
    EXPECT_EQ(scroll->offset, 0);
    // The wheel turned towards the player, over the texts and then beside the panel.
    Run("pointer 640 300");
    Engine::Get().Find<Input>()->InjectWheel(-1);
    Run("frames 2");
    // One wheel step moves the texts by 60, or by less if their end comes sooner.
    EXPECT_NEAR(scroll->offset, std::min(60.0f, scroll->MaxOffset()), 0.01);
    Run("pointer 40 300");
    Engine::Get().Find<Input>()->InjectWheel(1);
    Run("frames 2");
    EXPECT_NEAR(scroll->offset, std::min(60.0f, scroll->MaxOffset()), 0.01) << "not over the texts";
    // Back to the top, so that the drag below is measured from zero.
    scroll->ScrollTo(0);
    // A finger dragged up over the texts, as far as it goes and further.
    Run("hold 640 450");
    Run("frames 1");
    Run("pointer 640 420");
    Run("frames 1");
    // The finger went from 450 up to 420, so the texts follow by 30.
    EXPECT_NEAR(scroll->offset, 30, 0.5);
    // Far beyond the top of the window. The offset must stop at its maximum, which is why the
    // check after the release is exact.
    Run("pointer 640 -2000");
    Run("frames 1");
    Run("release");
    Run("frames 1");
    EXPECT_EQ(scroll->offset, scroll->MaxOffset());
    EXPECT_TRUE(Exists("ConsentDialog/Panel/ScrollTrack/Thumb"));
    // The answer's "hit" names the object under the click, so this shows that scrolled texts do
    // not lie over the button.
    EXPECT_EQ(Try("click " + std::string(kAccept)).Root().Get("hit").AsString(), kAccept) << "the button stays in reach";
}

TEST_F(PrivacyConsentTest, ADismissedDialogStoresNothingAndCanBeOpenedAgain) {
    Start();
    AcceptFirstLaunch();
    const std::string stored = StoredRecord();
    OpenFromSettings();
    // The toggle is flipped before closing so that a wrongly stored choice would show. Without the
    // flip, storing it would write the same record again.
    ClickToggle(kAdsToggle);
    Click("ConsentDialog/Panel/CloseBtn");
    Frames(2);
    EXPECT_FALSE(Exists("ConsentDialog"));
    EXPECT_TRUE(Logged("PreviewDialog_Dismissed."));
    EXPECT_EQ(StoredRecord(), stored);
    // The settings screen is still open beneath the closed dialog, so its button is pressed
    // directly without going through the home screen.
    Click("UICanvas/UISetting/Panel/PrivacyBtn");
    EXPECT_TRUE(WaitFor(kAccept, 1));
}

TEST_F(PrivacyConsentTest, ALinkOpensItsTargetWithTheOpenerAsOneArgument) {
    // The opener is a script that writes what it was given; a shell would have run the $(...).
    const std::filesystem::path opener = dir().path() / "opener.sh";
    const std::filesystem::path seen = dir().path() / "seen.txt";
    // The first line written is the number of arguments and each argument follows on its own line.
    // A count of 1 together with the unchanged address shows that nothing was split or expanded on
    // the way.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << seen.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // The blank is written as %20 because an address containing a real space is refused before it
    // reaches the opener.
    const std::string odd = "https://x.example/a;b$(touch%20" + (dir().path() / "pwned").string() + ")";
    // The configuration is changed before Start so that the game comes up with the replaced opener
    // and policy address.
    UseConfig({{"\"opener\": \"xdg-open\"", "\"opener\": \"" + opener.string() + "\""},
               {"https://orvantis.example/privacy", odd}});

    Start();
    ASSERT_TRUE(WaitFor(kAccept));
    RichText* first = Dialog()->Texts()[0];
    const RichText::Fragment* anchor = nullptr;
    // A link that wraps has several fragments. Each match replaces the one before, so the tap aims
    // at the last piece of the first link.
    for (const auto& f : first->Layout())
        if (f.link == 0) anchor = &f;
    ASSERT_NE(anchor, nullptr);
    const Rect r = first->gameObject().GetComponent<RectTransform>()->ScreenRect();
    // Fragment positions are relative to the text's rectangle. Adding its screen corner and half
    // the fragment's size gives the middle of the link on screen.
    const Vec2 at{r.x + anchor->x + anchor->w / 2, r.y + anchor->y + anchor->h / 2};
    GameObject* hit = Engine::Get().Find<UISystem>()->HitTest(at);
    EXPECT_EQ(hit, &first->gameObject()) << (hit ? hit->Path() : "nothing") << " at " << at.x << "," << at.y;
    Run("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
    // The opener runs as its own process: give it a few seconds of real time to write.
    std::string count, arg;
    // At most 500 waits of 10 ms, about five seconds. The file is opened anew each time because it
    // may not exist yet, and the loop ends once the second line has arrived.
    for (int i = 0; i < 500 && arg.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(seen);
        std::getline(in, count);
        std::getline(in, arg);
    }
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, odd);
    EXPECT_FALSE(std::filesystem::exists(dir().path() / "pwned"));
    const auto& opened = Engine::Get().Find<MobileServices>()->OpenedURLs();
    EXPECT_EQ(std::vector<std::string>(opened.begin(), opened.end()), std::vector<std::string>{odd});
}

TEST_F(PrivacyConsentTest, OnlyWebAddressesAreHandedToTheOpener) {
    UseConfig({{"\"opener\": \"xdg-open\"", "\"opener\": \"\""}});  // nothing is really opened
    Start();
    struct Case {
        const char* url;
        bool opened;
    };
    // An accepted address starts with http or https, names a host and contains no blank or
    // quotation mark. "--help" matters because a program given it as an argument could take it for
    // an option.
    const Case cases[] = {{"https://a.example/x", true}, {"http://a.example", true},   {"javascript:alert(1)", false},
                          {"file:///etc/passwd", false}, {"--help", false},            {"https:///nohost", false},
                          {"https://a.example/ x", false}, {"https://a.example/\"q", false}};
    for (const Case& c : cases) EXPECT_EQ(Engine::Get().Find<MobileServices>()->OpenURL(c.url), c.opened) << c.url;
}

}  // namespace
}  // namespace ov::test
