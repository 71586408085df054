#pragma once
// The ad-mediation service, simulated: start-up with an application id and key, automatic loading
// of registered rewarded placements (each load takes a while and may fail), readiness, the
// scenario report, showing an ad as a full-screen overlay, and its consent level kept across
// launches. Every outcome arrives later, on the main thread, through the listeners, in the order
// a real service raises them. The configuration's "ads" section and the driver's `service ads`
// commands choose the outcomes (docs/services.md).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/RecentList.h"
#include "scene/Object.h"
#include "engine/Subsystem.h"
#include "time/Timers.h"
#include "services/RewardedVideoListener.h"

namespace ov {

class AdInitListener;
class AdOverlay;
class Driver;
class Prefs;
class ServiceConfig;

enum class AdConsentLevel { Unknown = 0, Personalized = 1, NonPersonalized = 2 };

class AdMediation : public Subsystem {
public:
    /// The preference under which the consent level survives restarts.
    static constexpr const char* kConsentLevelKey = "AdMediationConsentLevel";

    AdMediation(Prefs& prefs, const ServiceConfig* config);
    ~AdMediation() override;

    // --- the service's interface
    void SetChannel(std::string channel) { channel_ = std::move(channel); }
    void SetSubChannel(std::string subChannel) { subChannel_ = std::move(subChannel); }
    void SetLogDebug(bool on) { debugLog_ = on; }
    /// Starts the service; LISTENER hears the outcome after the start-up delay. A key that is not
    /// 32 lower-case hexadecimal characters fails the start-up.
    void InitSDK(const std::string& appId, const std::string& appKey, std::shared_ptr<AdInitListener> listener);
    void SetAutoLoadListener(std::weak_ptr<RewardedVideoListener> listener);
    /// Keeps an ad of each placement loaded from now on.
    void AddAutoLoadPlacements(const std::vector<std::string>& placementIds);
    bool AutoLoadAdReady(const std::string& placementId) const;
    void EntryAutoAdScenario(const std::string& placementId, const std::string& scenario);
    void ShowAutoAd(const std::string& placementId, const std::map<std::string, std::string>& extra);
    AdConsentLevel GetConsentLevel() const { return consentLevel_; }
    void SetConsentLevel(AdConsentLevel level);

    // --- what tests and the driver steer
    /// Whether loads succeed; on also loads a registered placement at once, off drops loaded ads.
    void SetFill(bool fill);
    void SetNextStart(bool ok, std::string failMessage);
    void SetNextPlayFail(std::string code, std::string message);
    /// Closes the ad on screen: REWARD plays it to the end first. False when no ad is on screen.
    bool CloseShown(bool reward);
    bool Started() const { return state_ == State::Started; }
    bool Showing() const;
    /// The scenario reports and show requests, oldest first ("placement/scenario").
    const RecentList<std::string>& ScenarioReports() const { return scenarioReports_; }
    /// The service's state as JSON text for `service state`; says whether a key was given, never the key.
    std::string StateJson() const;
    void RegisterDriverCommands(Driver& driver);

    // --- the overlay reports the player's actions
    void OnOverlayRewardReached();
    void OnOverlayClosed();
    void OnOverlayClicked();
    float RewardSeconds() const { return rewardSeconds_; }

    void Shutdown() override;

private:
    enum class State { NotStarted, Starting, Started, Failed };
    struct Placement {
        bool loaded = false;
        bool loading = false;
        TimerHandle load;
    };
    RewardedVideoListener* Listener() const;
    AdInfo InfoFor(const std::string& placementId) const;
    void BeginLoad(const std::string& placementId);
    void FinishLoad(const std::string& placementId);
    void FinishShow(bool isReward);

    Prefs& prefs_;
    std::string channel_, subChannel_;
    bool debugLog_ = false;
    State state_ = State::NotStarted;
    std::string appId_;
    bool hasKey_ = false;
    float startDelay_ = 0.5f;
    float loadTime_ = 2.0f;
    float rewardSeconds_ = 15.0f;
    bool fill_ = true;
    bool nextStartOk_ = true;
    std::string nextStartMessage_;
    std::optional<std::pair<std::string, std::string>> nextPlayFail_;
    AdConsentLevel consentLevel_ = AdConsentLevel::Unknown;
    std::weak_ptr<RewardedVideoListener> listener_;
    std::map<std::string, Placement> placements_;
    RecentList<std::string> scenarioReports_;
    std::string shownPlacement_;
    std::string shownScenario_;
    bool rewardEarned_ = false;
    Handle<AdOverlay> overlay_;
    TimerHandle startTimer_;
};

}  // namespace ov
