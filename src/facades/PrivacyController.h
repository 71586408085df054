#pragma once
// Settles the player's privacy regime at every launch: which consent regimes apply (China's PIPL
// switches the identity and anti-addiction objects on), whether the device is in the EEA, the
// analytics opt-out address, when the ad service may start, and, on the first launch, the
// data-privacy consent dialog whose answer is stored as an OVAppConsent. The settings screen
// opens the same dialog, dismissible. Its state is one per run.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scene/Component.h"
#include "templates/ComponentType.h"
#include "services/ConsentDialog.h"

class PrivacyController : public ov::Component {
    OV_COMPONENT(PrivacyController)
public:
    static inline bool mIsInEEARegion = false;
    /// The composed dialog; composed once per run, on its first show.
    static inline ov::ConsentDialog* mPreviewConsentDialog = nullptr;
    /// The fetched opt-out address; empty after a failed fetch, absent before any.
    static inline std::optional<std::string> AnalyticsOptOutURL;
    static inline std::vector<std::string> consentIdentifiers;

    static constexpr const char* EnTitle = "Data Privacy Consent";
    static constexpr const char* EnAdsToggleTitle = "Advertising";
    static constexpr const char* EnAnalyticsToggleTitle = "Analytics*";
    static constexpr const char* EnAnalyticsToggleUnavailDesc =
        "We use Unity Analytics service to collect certain analytical information necessary for us to improve this "
        "app. You can opt-out of this use by visiting an opt-out URL, which unfortunately <b>can't be fetched "
        "now</b>. But you can opt-out later in the \"Privacy\" page of this app.";
    static constexpr const char* EnSecondParagraph =
        "Click the below button to confirm your consent. You can change this consent at any time in the \"Privacy\" "
        "page of this app.";
    static constexpr const char* EnButtonTitle = "Accept";
    static constexpr const char* AdsToggleId = "em-ov-consent-toggle-ads";
    static constexpr const char* AnalyticsToggleId = "em-ov-consent-toggle-unity-analytics";
    static constexpr const char* AcceptButtonId = "em-ov-consent-button-ok";
    static constexpr const char* AnalyticsOptOutURLPlaceholder = "UNITY_ANALYTICS_URL";
    static constexpr const char* ConsentUpdatedTitle = "Consent Updated";
    static constexpr const char* ConsentUpdatedMessage =
        "You've updated your data privacy consent. Since the initialization process has already completed, all "
        "changes will take effect in the next app launch.";
    /// The texts with links: their targets are settings (the "links" configuration section).
    static std::string EnFirstParagraph();
    static std::string EnAdsToggleOnDesc();
    static std::string EnAdsToggleOffDesc();
    static std::string EnAnalyticsToogleDesc();

    void ShowRequestTrackingAuthorizationPopup();
    void EEARegionDeal();
    static bool IsPipl();
    void PreviewDefaultConsentDialog(bool dismissible);
    void SetConsentDialog();
    static void SubscribePreviewConsentDialogEvents();
    static void PreviewDialog_Dismissed(ov::ConsentDialog* dialog);
    static void PreviewDialog_Completed(ov::ConsentDialog* dialog, const ov::ConsentDialog::Results& results);
    static void PreviewDialog_ToggleStateUpdated(ov::ConsentDialog* dialog, const std::string& toggleId, bool isOn);
    static void FetchAnalyticsOptOutURL(std::function<void(const std::string&)> onSuccess,
                                        std::function<void(const std::string&)> onFailure);
    static void OnFetchAnalyticsURLSuccess(const std::string& url, const std::function<void(const std::string&)>& handler);
    static void OnFetchAnalyticsURLFailure(const std::string& error, const std::function<void(const std::string&)>& handler);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    /// The start-up routine's steps after the required-consents answer.
    void OnRequiredConsents(bool failed, const std::vector<std::string>& identifiers, const std::string& error);
    void OnEEAAnswer(bool inEEA);
    void AfterOptOutFetch();
};
