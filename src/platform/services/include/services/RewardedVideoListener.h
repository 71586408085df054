#pragma once
// The ad-mediation service's events for automatically loaded rewarded videos, in the order of
// the interface's slots. The service raises them on the main thread.
#include <string>

namespace ov {

/// What the service tells about the ad it serves: which network, its price, the scenario.
struct AdInfo {
    std::string placementId;
    std::string network;
    std::string adSourceId;
    std::string scenario;
    double ecpm = 0;
};

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoAdLoaded(const std::string& placementId) = 0;
    virtual void onRewardedVideoAdLoadFail(const std::string& placementId, const std::string& code,
                                           const std::string& message) = 0;
    virtual void onRewardedVideoAdPlayStart(const std::string& placementId, const AdInfo& info) = 0;
    virtual void onRewardedVideoAdPlayEnd(const std::string& placementId, const AdInfo& info) = 0;
    virtual void onRewardedVideoAdPlayFail(const std::string& placementId, const std::string& code,
                                           const std::string& message) = 0;
    virtual void onRewardedVideoAdPlayClosed(const std::string& placementId, bool isReward, const AdInfo& info) = 0;
    virtual void onRewardedVideoAdPlayClicked(const std::string& placementId, const AdInfo& info) = 0;
    virtual void onReward(const std::string& placementId, const AdInfo& info) = 0;
    virtual void startLoadingADSource(const std::string& placementId, const AdInfo& info) = 0;
    virtual void finishLoadingADSource(const std::string& placementId, const AdInfo& info) = 0;
    virtual void failToLoadADSource(const std::string& placementId, const AdInfo& info, const std::string& code,
                                    const std::string& message) = 0;
    virtual void startBiddingADSource(const std::string& placementId, const AdInfo& info) = 0;
    virtual void finishBiddingADSource(const std::string& placementId, const AdInfo& info) = 0;
    virtual void failBiddingADSource(const std::string& placementId, const AdInfo& info, const std::string& code,
                                     const std::string& message) = 0;
};

}  // namespace ov
