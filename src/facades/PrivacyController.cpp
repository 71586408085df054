/*
 * Leads the player through the privacy questions at launch and starts the ads once a consent level
 * is known. The steps form a chain of callbacks: required consents, region check, fetch of the
 * analytics opt-out address, then the dialog on a first launch. Failed consent checks and failed
 * fetches still move the chain on, so later steps must cope with empty results. The dialog's
 * handlers are static, so the region flag, the identifiers and the address they share are static
 * as well. The dialog's completion applies and stores the answer and ends the first launch.
 */
#include "facades/PrivacyController.h"

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/OVUtility.h"
#include "data/PrefsTransaction.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "scene/Object.h"
#include "services/AdMediation.h"
#include "services/Analytics.h"
#include "services/MobileServices.h"
#include "screens/UIManager.h"
#include "facades/AdManager.h"
#include "facades/OVAppConsent.h"
#include "templates/TypeRegistry.h"

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Looks the address up by name each time the text is built; without mobile services the anchor
// keeps its label but has an empty address.
std::string Anchor(const std::string& linkName, const std::string& label) {
    ov::MobileServices* services = ov::Engine::Get().Find<ov::MobileServices>();
    const std::string href = services ? services->Link(linkName) : std::string();
    return "<a href=\"" + href + "\">" + label + "</a>";
}

UIManager* Screens() {
    Gamemanager* gm = Gamemanager::Instance();
    return gm ? gm->UIManagerComp.Get() : nullptr;
}

// Reads as unknown without a mediation service too, so OnEEAAnswer does not try to start ads in
// that case.
bool AdLevelUnknown() {
    ov::AdMediation* ads = ov::Engine::Get().Find<ov::AdMediation>();
    return !ads || ads->GetConsentLevel() == ov::AdConsentLevel::Unknown;
}

}  // namespace

std::string PrivacyController::EnFirstParagraph() {
    return "This app collects certain information about your use of our app that we would like your permission to "
           "use for advertising, analytics  purposes. We strictly follow our " +
           Anchor("privacyPolicy", "Privacy Policy") +
           " to access and process your information.\nConsent is optional, and you may use the app without granting "
           "consent. Please understand that some features may not function properly if you deny our access.";
}

std::string PrivacyController::EnAdsToggleOnDesc() {
    return "You will receive relevant ads! Our ad providers will collect data and use a unique identifier on your "
           "device. You can review their policies: " +
           Anchor("admob", "AdMob") + " and " + Anchor("unityAds", "Unity Ads") + "and " + Anchor("topon", "TopOn") + ".";
}

std::string PrivacyController::EnAdsToggleOffDesc() {
    return "Our ad providers will collect data and use a unique identifier on your device to show you relevant ads. "
           "Here're their policies: " +
           Anchor("admob", "AdMob") + " and " + Anchor("unityAds", "Unity Ads") + "and " + Anchor("topon", "TopOn") + ".";
}

// Returns the text with a placeholder where the address belongs; SetConsentDialog fills it in once
// the address has been fetched.
std::string PrivacyController::EnAnalyticsToogleDesc() {
    return std::string("We use Unity Analytics service to collect certain analytical information necessary for us to "
                       "improve this app. You can opt-out of this use by visiting <a href=\"") +
           AnalyticsOptOutURLPlaceholder + "\">this link</a>.";
}

void PrivacyController::OnCreate() {
    // One state per run of the application.
    mIsInEEARegion = false;
    // Forces the dialog to be set up anew, as the old pointer belongs to the previous run's
    // services.
    mPreviewConsentDialog = nullptr;
    AnalyticsOptOutURL.reset();
    consentIdentifiers.clear();
}

void PrivacyController::OnStart() {
    // Stays up until OnRequiredConsents closes it, which happens on success and on failure.
    if (UIManager* ui = Screens()) ui->ShowUILoading();
    consentIdentifiers = {};
    ov::Analytics* analytics = ov::Engine::Get().Find<ov::Analytics>();
    if (!analytics) {
        // Takes the same failure path as a failed check, so the flow goes on to the region step
        // without analytics.
        OnRequiredConsents(true, {}, "ConsentCheckException: no analytics service");
        return;
    }
    ov::Handle<PrivacyController> self(this);
    analytics->CheckForRequiredConsents([self](const ov::Analytics::ConsentCheck& answer) {
        if (PrivacyController* controller = self.Get())
            controller->OnRequiredConsents(answer.failed, answer.identifiers, answer.error);
    });
}

// On failure the list stays empty, as OnStart left it, so IsPipl is false for the rest of the
// flow. Either way the next step follows.
void PrivacyController::OnRequiredConsents(bool failed, const std::vector<std::string>& identifiers,
                                           const std::string& error) {
    UIManager* ui = Screens();
    if (failed) {
        if (ui) {
            ui->CloseUILoading();
            ui->ShowUINetError();
        }
        ov::Log::Info("catch:" + error);
    } else {
        consentIdentifiers = identifiers;
        ov::Log::Info("consentIdentifiers List:" + std::to_string(consentIdentifiers.size()));
        for (const std::string& id : consentIdentifiers) ov::Log::Info(id);
        // Replaces the service's answer after it has been logged, so the log shows what was
        // received and the flow uses "pipl". It must come before SetPipl, which passes on the
        // result.
        if (GameDefine::PiplAndroid) consentIdentifiers = {"pipl"};
        if (ui) ui->CloseUILoading();
        if (Gamemanager* gm = Gamemanager::Instance()) gm->SetPipl(IsPipl());
    }
    ShowRequestTrackingAuthorizationPopup();
}

void PrivacyController::ShowRequestTrackingAuthorizationPopup() {
    ov::Log::Info("ShowRequestTrackingAuthorizationPopup");
    EEARegionDeal();
}

// Only the first identifier counts: a list that has "pipl" in second place gives false. The empty
// test guards front(), which is undefined on an empty vector.
bool PrivacyController::IsPipl() { return !consentIdentifiers.empty() && consentIdentifiers.front() == "pipl"; }

void PrivacyController::EEARegionDeal() {
    ov::Log::Info("EEARegionDeal");
    // This second loading screen spans the region check and the address fetch; AfterOptOutFetch
    // takes it down.
    if (IsPipl())
        if (UIManager* ui = Screens()) ui->ShowUILoading();
    ov::MobileServices* services = ov::Engine::Get().Find<ov::MobileServices>();
    if (!services) return;
    ov::Handle<PrivacyController> self(this);
    services->CheckEEARegion([self](ov::EEARegionStatus status) {
        if (PrivacyController* controller = self.Get()) controller->OnEEAAnswer(status == ov::EEARegionStatus::InEEA);
    });
}

void PrivacyController::OnEEAAnswer(bool inEEA) {
    // Stored before the fetch begins, because the dialog that follows it reads this flag when it
    // completes.
    mIsInEEARegion = inEEA;
    ov::Log::Info(std::string("EEARegionDeal:") + TrueFalse(mIsInEEARegion));
    ov::Handle<PrivacyController> self(this);
    // Both outcomes lead to AfterOptOutFetch, so a missing address never holds back the dialog.
    // Without an analytics service the failure callback runs inside this call.
    FetchAnalyticsOptOutURL(
        [self](const std::string& url) {
            ov::Log::Info("success FetchUnityAnalyticsOptOutURL:" + url);
            if (PrivacyController* controller = self.Get()) controller->AfterOptOutFetch();
        },
        [self](const std::string& error) {
            ov::Log::Info("error FetchUnityAnalyticsOptOutURL:" + error);
            if (PrivacyController* controller = self.Get()) controller->AfterOptOutFetch();
        });
    // A level chosen at an earlier launch lets the ads start at once, without waiting for the fetch.
    if (!AdLevelUnknown()) AdManager::Instance()->InitAdSDK();
}

void PrivacyController::AfterOptOutFetch() {
    // Later launches skip the dialog. Here it is shown as not dismissible, so that the first
    // launch gets an answer.
    if (OVUtility::IsFirstLaunch()) PreviewDefaultConsentDialog(false);
    if (IsPipl())
        if (UIManager* ui = Screens()) ui->CloseUILoading();
}

void PrivacyController::FetchAnalyticsOptOutURL(std::function<void(const std::string&)> onSuccess,
                                                std::function<void(const std::string&)> onFailure) {
    ov::Analytics* analytics = ov::Engine::Get().Find<ov::Analytics>();
    if (!analytics) {
        OnFetchAnalyticsURLFailure("no analytics service", onFailure);
        return;
    }
    analytics->FetchOptOutUrl([onSuccess](const std::string& url) { OnFetchAnalyticsURLSuccess(url, onSuccess); },
                              [onFailure](const std::string& error) { OnFetchAnalyticsURLFailure(error, onFailure); });
}

void PrivacyController::OnFetchAnalyticsURLSuccess(const std::string& url,
                                                   const std::function<void(const std::string&)>& handler) {
    // Set before the handler runs: the handler can open the dialog at once, and its text is built
    // from this value.
    AnalyticsOptOutURL = url;
    if (handler) handler(url);
    ov::Log::Info("Unity Analytics opt-out URL is fetched successfully.");
}

void PrivacyController::OnFetchAnalyticsURLFailure(const std::string& error,
                                                   const std::function<void(const std::string&)>& handler) {
    // Records an empty address rather than none, which tells a failed fetch from one that has not
    // answered yet. The dialog treats both as unavailable.
    AnalyticsOptOutURL = std::string();
    if (handler) handler(error);
    ov::Log::Warning("Fetching Unity Analytics opt-out URL failed with error: " + error);
}

void PrivacyController::PreviewDefaultConsentDialog(bool dismissible) {
    ov::MobileServices* services = ov::Engine::Get().Find<ov::MobileServices>();
    if (!services) return;
    // Text, toggles and listeners are added once per run. Repeating this on a later call would
    // append everything again and handle one answer twice. The services own the dialog; only its
    // address is kept here.
    if (!mPreviewConsentDialog) {
        mPreviewConsentDialog = &services->DefaultConsentDialog();
        SetConsentDialog();
        SubscribePreviewConsentDialogEvents();
    }
    mPreviewConsentDialog->Show(dismissible);
}

void PrivacyController::SetConsentDialog() {
    ov::ConsentDialog* dialog = mPreviewConsentDialog;
    if (!dialog) return;
    const std::optional<OVAppConsent> record = OVAppConsent::LoadOVAppConsent();
    dialog->title = EnTitle;
    dialog->AppendText(EnFirstParagraph());

    ov::ConsentDialog::Toggle ads;
    ads.id = AdsToggleId;
    ads.title = EnAdsToggleTitle;
    ads.onDescription = EnAdsToggleOnDesc();
    ads.offDescription = EnAdsToggleOffDesc();
    ads.toggleDescription = true;
    ads.interactable = true;
    // With no stored answer the toggle starts on. With one, only Granted turns it on; Unknown and
    // Revoked both show it off.
    ads.isOn = !record || record->advertisingConsent == OVAppConsent::ConsentStatus::Granted;
    dialog->AppendToggle(ads);

    ov::ConsentDialog::Toggle analytics;
    analytics.id = AnalyticsToggleId;
    analytics.title = EnAnalyticsToggleTitle;
    analytics.toggleDescription = false;
    // This toggle is locked on; the way to opt out is the link in its description.
    analytics.isOn = true;
    analytics.interactable = false;
    // Needs a fetched address that is not empty, since a failed fetch leaves an empty one behind.
    const bool haveUrl = AnalyticsOptOutURL.has_value() && !AnalyticsOptOutURL->empty();
    ov::Log::Info(std::string("AnalyticsOptOutURL is available: ") + TrueFalse(haveUrl));
    if (!haveUrl) {
        ov::Log::Info("AnalyticsOptOutURL is empty: the analytics toggle offers no opt-out link");
        analytics.onDescription = EnAnalyticsToggleUnavailDesc;
    } else {
        std::string text = EnAnalyticsToogleDesc();
        const std::string mark = AnalyticsOptOutURLPlaceholder;
        // Puts the fetched address in place of each placeholder; the search starts over after
        // every replacement and ends when none is left.
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), *AnalyticsOptOutURL);
        analytics.onDescription = text;
    }
    // Copied after the text is final, so both states of the locked toggle read the same.
    analytics.offDescription = analytics.onDescription;
    dialog->AppendToggle(analytics);

    dialog->AppendText(EnSecondParagraph);

    ov::ConsentDialog::Button accept;
    accept.id = AcceptButtonId;
    accept.title = EnButtonTitle;
    accept.titleColor = {1, 1, 1, 1};
    accept.bodyColor = {0.25882354f, 0.7019608f, 1.0f, 1.0f};
    accept.interactable = true;
    dialog->AppendButton(accept);
}

void PrivacyController::SubscribePreviewConsentDialogEvents() {
    ov::ConsentDialog* dialog = mPreviewConsentDialog;
    if (!dialog) return;
    // Static functions need no handle to the controller, so the dialog may call them even after
    // the component is gone.
    dialog->onDismissed.AddListener(&PreviewDialog_Dismissed);
    dialog->onCompleted.AddListener(&PreviewDialog_Completed);
    dialog->onToggleStateUpdated.AddListener(&PreviewDialog_ToggleStateUpdated);
}

void PrivacyController::PreviewDialog_Dismissed(ov::ConsentDialog*) { ov::Log::Info("PreviewDialog_Dismissed."); }

void PrivacyController::PreviewDialog_ToggleStateUpdated(ov::ConsentDialog*, const std::string& toggleId, bool isOn) {
    ov::Log::Info("ToggleStateUpdated. ID: " + toggleId + "; new value: " + TrueFalse(isOn));
    ov::Log::Info("PreviewDialog_ToggleStateUpdated.");
}

// Turns the toggle values into a consent record, hands it to the modules, stores it and closes the
// first launch, in that order. Both preference writes happen while the transaction object is in
// scope.
void PrivacyController::PreviewDialog_Completed(ov::ConsentDialog*, const ov::ConsentDialog::Results& results) {
    ov::Log::Info("PreviewDialog_Completed.");
    // The answer, the ad consent level and the end of the first launch belong together: a
    // process killed between them would start again with a part of the answer stored.
    ov::PrefsTransaction together(ov::Engine::Get().prefs());
    // Starts as Unknown and is stored that way if the results hold no ads toggle; in that case
    // ApplyOVAppConsent reports nothing.
    OVAppConsent record;
    if (!results.toggleValues.empty()) {
        ov::Log::Info("Consent toggles:");
        for (const auto& [id, value] : results.toggleValues) {
            ov::Log::Info("Toggle ID: " + id + "; Value: " + TrueFalse(value));
            // The analytics toggle is logged but has no effect on the record.
            if (id != AdsToggleId) continue;
            record.advertisingConsent = value ? OVAppConsent::ConsentStatus::Granted : OVAppConsent::ConsentStatus::Revoked;
            // The answer sets the ad level only on a first launch with no level chosen yet, and
            // only in the EEA or under "pipl". The level goes in before InitAdSDK, so the service
            // starts with the player's choice already made.
            if (OVUtility::IsFirstLaunch() && AdLevelUnknown() && (mIsInEEARegion || IsPipl())) {
                if (ov::AdMediation* ads = ov::Engine::Get().Find<ov::AdMediation>())
                    ads->SetConsentLevel(value ? ov::AdConsentLevel::Personalized : ov::AdConsentLevel::NonPersonalized);
                AdManager::Instance()->InitAdSDK();
            }
        }
    }
    ov::Log::Info("Now forwarding new consent to relevant modules and then store it...");
    OVAppConsent::ApplyOVAppConsent(record);
    OVAppConsent::SaveOVAppConsent(&record);
    if (ov::MobileServices* services = ov::Engine::Get().Find<ov::MobileServices>()) {
        // The notice that consent was updated needs a running runtime; otherwise this answer is
        // what starts it.
        if (services->IsInitialized()) {
            services->ShowAlert(ConsentUpdatedTitle, ConsentUpdatedMessage);
        } else {
            services->InitializeRuntime();
        }
    }
    // Comes last because the toggle loop above still asks IsFirstLaunch; clearing it earlier would
    // skip the ad start-up.
    if (OVUtility::IsFirstLaunch()) OVUtility::SetFirstLaunch(false);
}

OV_REGISTER_COMPONENT(PrivacyController, [](ov::TypeBuilder<PrivacyController>&) {});
