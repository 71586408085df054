/*
 * Declares a listener that keeps no state of its own, so one object can serve one ad request after
 * another. AdManager creates it after the ad service has started and registers it for automatic
 * loading. Whom to tell about a closed ad is looked up in AdManager when the close arrives.
 */
#pragma once
// Receives the ad service's rewarded-video events. Each logs its line; the close also unmutes the
// game and calls the requester's handler with whether the ad earned its reward.
#include "services/RewardedVideoListener.h"

class ATCallbackListener : public ov::RewardedVideoListener {
public:
    void onRewardedVideoAdLoaded(const std::string& placementId) override;
    void onRewardedVideoAdLoadFail(const std::string& placementId, const std::string& code,
                                   const std::string& message) override;
    void onRewardedVideoAdPlayStart(const std::string& placementId, const ov::AdInfo& info) override;
    void onRewardedVideoAdPlayEnd(const std::string& placementId, const ov::AdInfo& info) override;
    void onRewardedVideoAdPlayFail(const std::string& placementId, const std::string& code,
                                   const std::string& message) override;
    // isReward alone decides what the requester hears; an earlier onReward leaves no trace that
    // this handler could read.
    void onRewardedVideoAdPlayClosed(const std::string& placementId, bool isReward, const ov::AdInfo& info) override;
    void onRewardedVideoAdPlayClicked(const std::string& placementId, const ov::AdInfo& info) override;
    void onReward(const std::string& placementId, const ov::AdInfo& info) override;
    // The loading and bidding handlers from here on change no game state, and the two failure ones
    // leave code and message out of their log lines.
    void startLoadingADSource(const std::string& placementId, const ov::AdInfo& info) override;
    void finishLoadingADSource(const std::string& placementId, const ov::AdInfo& info) override;
    void failToLoadADSource(const std::string& placementId, const ov::AdInfo& info, const std::string& code,
                            const std::string& message) override;
    void startBiddingADSource(const std::string& placementId, const ov::AdInfo& info) override;
    void finishBiddingADSource(const std::string& placementId, const ov::AdInfo& info) override;
    void failBiddingADSource(const std::string& placementId, const ov::AdInfo& info, const std::string& code,
                             const std::string& message) override;
};
