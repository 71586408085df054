/*
 * Connects the game to the ad-mediation service. Start-up runs from InitAdSDK through the
 * service's success callback to addAutoLoadAdPlacementID, which registers the listener and the
 * placement. After that ShowRewardVideo stores who asked, mutes the game and shows an ad that is
 * already loaded; the listener later reads the stored requester to report the result. The service
 * is looked up afresh on each call, and its absence makes a call do nothing or end in the toast.
 */
#include "facades/AdManager.h"

#include "core/Gamemanager.h"
#include "engine/Engine.h"
#include "text/Localization.h"
#include "base/Log.h"
#include "services/AdMediation.h"
#include "services/ServiceConfig.h"
#include "screens/PopUpTipsManager.h"
#include "facades/ATCallbackListener.h"

namespace {

// A missing configuration and a missing key look the same to callers: both give empty text.
std::string AdsValue(const char* key) {
    const ov::ServiceConfig* config = ov::Engine::Get().Find<ov::ServiceConfig>();
    return config ? config->String("ads", key, "") : std::string();
}

}  // namespace

// Drops the previous run's listener and requester once the run serial has changed. Entry points
// call it first; within one run it returns at once.
void AdManager::FollowRun() {
    if (run_ == ov::Engine::RunSerial()) return;
    run_ = ov::Engine::RunSerial();
    callbackListener.reset();
    callbackClass.Reset();
    callbackMethod.clear();
}

void AdManager::InitListener::initSuccess() {
    ov::Log::Info("Developer Develop callback SDK initSuccess");
    // Placements are registered from here, so none is added before the service reports a
    // successful start.
    AdManager::Instance()->addAutoLoadAdPlacementID();
}

void AdManager::InitListener::initFail(const std::string& message) {
    ov::Log::Info("Developer callback SDK initFail:" + message);
}

void AdManager::InitAdSDK() {
    FollowRun();
    ov::AdMediation* service = ov::Engine::Get().Find<ov::AdMediation>();
    if (!service) return;
    service->SetChannel("android");
    service->SetSubChannel("taptap");
    service->SetLogDebug(true);
    // The key goes from the configuration straight to the service: it is a secret of the ad
    // account, so it is neither kept here nor written anywhere.
    const ov::ServiceConfig* config = ov::Engine::Get().Find<ov::ServiceConfig>();
    const std::string key = config ? config->OptionalString("ads", "appKey").value_or("") : "";
    service->InitSDK(AdsValue("appId"), key, std::make_shared<InitListener>());
}

void AdManager::addAutoLoadAdPlacementID() {
    FollowRun();
    ov::AdMediation* service = ov::Engine::Get().Find<ov::AdMediation>();
    if (!service) return;
    const std::string placement = GetPlacementIdRewardvideoDefense();
    // The listener is created and registered once per run; a repeated start-up success only adds
    // the placement again.
    if (!callbackListener) {
        callbackListener = std::make_shared<ATCallbackListener>();
        ov::Log::Info("Developer init video....placementId:" + placement);
        service->SetAutoLoadListener(callbackListener);
    }
    service->AddAutoLoadPlacements({placement});
}

std::string AdManager::GetPlacementIdRewardvideoDefense() { return AdsValue("placementId"); }

std::string AdManager::GetSceneIdRewardvideoDefense() { return AdsValue("scenarioId"); }

void AdManager::ShowRewardVideo(ov::Component* requester, const std::string& method, const std::string& /*showingPlacementId*/,
                                const std::string& showingScenario) {
    FollowRun();
    // Stored before the readiness test, so a request that ends in the toast also replaces the
    // previous requester.
    callbackClass = requester;
    callbackMethod = method;
    ov::AdMediation* service = ov::Engine::Get().Find<ov::AdMediation>();
    if (service && service->AutoLoadAdReady(GetPlacementIdRewardvideoDefense())) {
        // The listener's close handler lifts this mute.
        if (Gamemanager* gm = Gamemanager::Instance()) gm->SetAdMuted(true);
        showAutoAd(showingScenario);
        return;
    }
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    Gamemanager* gm = Gamemanager::Instance();
    if (PopUpTipsManager* tips = gm ? gm->PopUpTipsManagerComp.Get() : nullptr)
        tips->ShowPopUpTips(loc ? loc->GetText("AdLoadingTips") : "");
}

void AdManager::showAutoAd(const std::string& showingScenario) {
    ov::AdMediation* service = ov::Engine::Get().Find<ov::AdMediation>();
    if (!service) return;
    const std::string placement = GetPlacementIdRewardvideoDefense();
    service->EntryAutoAdScenario(placement, showingScenario);
    service->ShowAutoAd(placement, {{"Scenario", showingScenario}});
}
