/*
 * Turns the ad service's rewarded-video events into log lines; closing the ad is the one event
 * that acts on the game. The target of that action is not passed in: AdManager::ShowRewardVideo
 * stores a requester and a method name before the ad starts, and the close event reads both back
 * and runs the method through the type registry. A requester therefore needs no link to this
 * class, only a registered method with an int form. A later request overwrites the stored pair, so
 * a close reports to whoever asked last.
 */
#include "facades/ATCallbackListener.h"

#include "core/Gamemanager.h"
#include "base/Log.h"
#include "templates/TypeRegistry.h"
#include "facades/AdManager.h"

using ov::AdInfo;
using ov::Log;

void ATCallbackListener::onRewardedVideoAdLoaded(const std::string&) { Log::Info("Developer onRewardedVideoAdLoaded------"); }

void ATCallbackListener::onRewardedVideoAdLoadFail(const std::string&, const std::string& code, const std::string& message) {
    Log::Info("Developer onRewardedVideoAdLoadFail------:code" + code + "--message:" + message);
}

void ATCallbackListener::onRewardedVideoAdPlayStart(const std::string&, const AdInfo&) {
    Log::Info("Developer onRewardedVideoAdPlayStart------");
}

void ATCallbackListener::onRewardedVideoAdPlayEnd(const std::string&, const AdInfo&) {
    Log::Info("Developer onRewardedVideoAdPlayEnd------");
}

void ATCallbackListener::onRewardedVideoAdPlayFail(const std::string&, const std::string& code, const std::string& message) {
    Log::Info("Developer onRewardedVideoAdPlayFail------code:" + code + "---message:" + message);
}

void ATCallbackListener::onRewardedVideoAdPlayClosed(const std::string&, bool isReward, const AdInfo&) {
    Log::Info(std::string("Developer onRewardedVideoAdPlayClosed------isReward:") + (isReward ? "True" : "False"));
    // Undoes the mute set in ShowRewardVideo. It comes before the handler lookup, whose early
    // return would otherwise leave the game silent.
    if (Gamemanager* gm = Gamemanager::Instance()) gm->SetAdMuted(false);
    AdManager* ads = AdManager::Instance();
    ov::Component* requester = ads->callbackClass.Get();
    const ov::TypeInfo* type = requester ? ov::TypeRegistry::Instance().Find(requester->TypeName()) : nullptr;
    const ov::MethodInfo* handler = type ? type->FindMethod(ads->callbackMethod) : nullptr;
    // Three misses end here: no requester, no method of the stored name, or a method without an
    // int form.
    if (!handler || !handler->callInt) {
        Log::Info("Error: the rewarded video closed but " +
                  (requester ? std::string("its requester ") + requester->TypeName() + " has no public handler \"" +
                                   ads->callbackMethod + "\""
                             : std::string("no requester is waiting for it")) +
                  "; nobody is told");
        return;
    }
    // Runs for an unrewarded close too, so the handler must test its argument: 1 means the reward
    // was earned, 0 that it was not.
    handler->callInt(*requester, isReward ? 1 : 0);
}

void ATCallbackListener::onRewardedVideoAdPlayClicked(const std::string&, const AdInfo&) {
    Log::Info("Developer onRewardVideoAdPlayClicked------");
}

// Grants nothing: the outcome reaches the requester through the close event, and paying here too
// would reward one ad twice.
void ATCallbackListener::onReward(const std::string&, const AdInfo&) { Log::Info("Developer onReward------"); }

void ATCallbackListener::startLoadingADSource(const std::string&, const AdInfo&) {
    Log::Info("Developer startLoadingADSource------");
}

void ATCallbackListener::finishLoadingADSource(const std::string&, const AdInfo&) {
    Log::Info("Developer finishLoadingADSource------");
}

void ATCallbackListener::failToLoadADSource(const std::string&, const AdInfo&, const std::string&, const std::string&) {
    Log::Info("Developer failToLoadADSource------");
}

void ATCallbackListener::startBiddingADSource(const std::string&, const AdInfo&) {
    Log::Info("Developer startBiddingADSource------");
}

void ATCallbackListener::finishBiddingADSource(const std::string&, const AdInfo&) {
    Log::Info("Developer finishBiddingADSource------");
}

void ATCallbackListener::failBiddingADSource(const std::string&, const AdInfo&, const std::string&, const std::string&) {
    Log::Info("Developer failBiddingADSource------");
}
