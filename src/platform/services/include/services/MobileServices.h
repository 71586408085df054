#pragma once
// The mobile-services package, simulated: the EEA check (from the device region and the list of
// EEA countries in assets/Config/EEACountries.json, or as the configuration or the driver force
// it), the default consent dialog and its on-screen view, native alerts, the advertising module's
// data-privacy consent, the runtime's initialisation, and opening links with the desktop's URL
// opener. Answers arrive later, on the main thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/RecentList.h"
#include "scene/Object.h"
#include "engine/Subsystem.h"

namespace ov {

class ConsentDialog;
class ConsentDialogView;
class Driver;
class NativeAlertView;
class Prefs;
class ServiceConfig;

enum class EEARegionStatus { InEEA, NotInEEA, Unknown };
enum class DataPrivacyConsent { Unknown, Granted, Revoked };

class MobileServices : public Subsystem {
public:
    /// Where the advertising module keeps the data-privacy consent across launches.
    static constexpr const char* kAdvertisingConsentKey = "MobileServicesDataPrivacyConsent";

    /// The runtime initialises itself at start-up once a data-privacy consent is stored (it
    /// waits for the first answer otherwise), unless the "consent" section's autoInitialize is false.
    MobileServices(Prefs& prefs, std::filesystem::path assetsDir, const ServiceConfig* config);
    ~MobileServices() override;

    /// DONE hears whether the device is in the EEA after the check's delay.
    void CheckEEARegion(std::function<void(EEARegionStatus)> done);
    /// What the check answers now: the forced answer, else from the device region.
    EEARegionStatus EEAStatusNow() const;
    /// The region's answer by itself: unknown without a region.
    EEARegionStatus EEAStatusOfRegion(const std::optional<std::string>& alpha3) const;
    /// Forces the answer ("in", "out", "unknown"), or nothing to go by the region again.
    void ForceEEA(std::optional<EEARegionStatus> status) { forcedEEA_ = status; }

    /// The package's default dialog, empty until the game appends to it; one per run.
    ConsentDialog& DefaultConsentDialog();
    /// Builds the view of a dialog that asked to be shown.
    void OpenDialog(ConsentDialog& dialog);
    ConsentDialogView* OpenDialogView() const;

    /// A modal with the title, the message and an OK button.
    void ShowAlert(const std::string& title, const std::string& message);
    NativeAlertView* OpenAlert() const;

    void GrantDataPrivacyConsent();
    void RevokeDataPrivacyConsent();
    DataPrivacyConsent AdvertisingConsent() const { return advertisingConsent_; }

    bool IsInitialized() const { return initialized_; }
    void InitializeRuntime();

    /// Opens an http or https address with the configured opener (xdg-open), as its one argument
    /// and never through a shell; anything else is refused with a log line. False when refused.
    bool OpenURL(const std::string& url);
    const RecentList<std::string>& OpenedURLs() const { return opened_; }
    /// The configured link targets by name ("privacyPolicy", "admob", "unityAds", "topon").
    std::string Link(const std::string& name) const;

    std::string StateJson() const;
    void RegisterDriverCommands(Driver& driver);
    void LateUpdate() override;
    /// Opened pages are looked after until their opener ends.
    double IdleWait() const override { return openerPids_.empty() ? kNoWake : 0.25; }
    void Shutdown() override;

private:
    void ReapOpeners();

    Prefs& prefs_;
    std::vector<std::string> eeaCountries_;
    std::optional<EEARegionStatus> forcedEEA_;
    float eeaDelay_ = 0.2f;
    std::unique_ptr<ConsentDialog> defaultDialog_;
    Handle<ConsentDialogView> dialogView_;
    Handle<NativeAlertView> alertView_;
    DataPrivacyConsent advertisingConsent_ = DataPrivacyConsent::Unknown;
    bool initialized_ = false;
    std::string opener_ = "xdg-open";
    std::vector<std::pair<std::string, std::string>> links_;
    RecentList<std::string> opened_;
    std::vector<int> openerPids_;
    int eeaChecks_ = 0;
};

}  // namespace ov
