#pragma once
// The game's side of the ad-mediation service: it configures and starts the service, registers
// the one rewarded placement (defense-buff rewards) for automatic loading, shows an ad on request
// and hands the outcome to the requester's named handler when the ad closes. The ad account
// values come from the service configuration; the application key is only passed through.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Singleton.h"
#include "scene/Component.h"
#include "scene/Object.h"
#include "services/AdInitListener.h"

class ATCallbackListener;

class AdManager : public Singleton<AdManager> {
public:
    /// Hears how the service's start-up ended.
    class InitListener : public ov::AdInitListener {
    public:
        void initSuccess() override;
        void initFail(const std::string& message) override;
    };

    /// Absent until the first successful start-up, then kept for the rest of the run.
    std::shared_ptr<ATCallbackListener> callbackListener;
    /// The requester of the most recent ad and the name of its handler; replaced on each request.
    ov::Handle<ov::Component> callbackClass;
    std::string callbackMethod;

    /// Starts the ad service (the privacy flow calls it once consent allows ads).
    void InitAdSDK();
    void addAutoLoadAdPlacementID();
    std::string GetPlacementIdRewardvideoDefense();
    std::string GetSceneIdRewardvideoDefense();
    /// Shows the rewarded ad when one is ready; else a toast. SHOWINGPLACEMENTID is not consulted:
    /// the configured placement is the only one.
    void ShowRewardVideo(ov::Component* callbackClass, const std::string& callbackMethod,
                         const std::string& showingPlacementId, const std::string& showingScenario);
    void showAutoAd(const std::string& showingScenario);

private:
    friend class Singleton<AdManager>;
    AdManager() = default;
    /// Each run of the application starts with a fresh facade state (tests run many in one process).
    void FollowRun();

    uint64_t run_ = 0;
};
