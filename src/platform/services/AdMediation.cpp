/*
 * Plays the part of a rewarded-video ad service inside the engine: timers stand in for start-up
 * and loading, and an overlay in the scene stands in for the ad. InitSDK answers after a delay,
 * and a successful start begins loading the placements registered so far. Each placement then goes
 * from loading to loaded, is used up by ShowAutoAd and is loaded again once the overlay closes.
 * The listener is told at each step and ServiceEvents records the main outcomes. Driver commands
 * script the fill, a failed start, a failed play or a close, through the same paths the game uses.
 */
#include "services/AdMediation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "data/Prefs.h"
#include "scene/Scene.h"
#include "time/Timers.h"
#include "services/AdInitListener.h"
#include "services/AdOverlay.h"
#include "services/ServiceConfig.h"
#include "services/ServiceEvents.h"

namespace ov {
namespace {

// The length must match exactly and upper-case digits are refused, so an empty or mixed-case key
// fails here.
bool IsLowerHex(const std::string& s, size_t length) {
    return s.size() == length &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Unknown shares the final return with values outside the enum, so the result is never null.
const char* LevelName(AdConsentLevel level) {
    switch (level) {
        case AdConsentLevel::Personalized: return "personalized";
        case AdConsentLevel::NonPersonalized: return "nonpersonalized";
        case AdConsentLevel::Unknown: break;
    }
    return "unknown";
}

// Uses unscaled time, so ad delays do not stretch or stall with the game's time scale.
TimerHandle Later(float seconds, std::function<void()> fn) {
    return Engine::Get().timers().After(seconds, std::move(fn), TimerOptions{.unscaled = true});
}

}  // namespace

// Without a config the member defaults stand, and they are also the fallback for keys the config
// lacks. Negative delays become 0, and the reward time is held to 1..120 seconds: 0 gives 1, 300
// gives 120.
AdMediation::AdMediation(Prefs& prefs, const ServiceConfig* config) : prefs_(prefs) {
    if (config) {
        startDelay_ = static_cast<float>(std::max(0.0, config->Number("ads", "startDelay", startDelay_)));
        loadTime_ = static_cast<float>(std::max(0.0, config->Number("ads", "loadTime", loadTime_)));
        rewardSeconds_ = static_cast<float>(std::clamp(config->Number("ads", "rewardSeconds", rewardSeconds_), 1.0, 120.0));
        fill_ = config->Bool("ads", "ready", fill_);
        // Only the exact word "fail" scripts a failure; anything else counts as ok.
        nextStartOk_ = config->String("ads", "start", "ok") != "fail";
        nextStartMessage_ = config->String("ads", "startFailMessage", "the ad network could not be reached");
    }
    // SetConsentLevel stores the enum's integer value, so 1 and 2 here must stay equal to
    // Personalized and NonPersonalized. Any other stored number reads as Unknown.
    const int stored = prefs_.GetInt(kConsentLevelKey, 0);
    consentLevel_ = stored == 1 ? AdConsentLevel::Personalized
                  : stored == 2 ? AdConsentLevel::NonPersonalized
                                : AdConsentLevel::Unknown;
}

AdMediation::~AdMediation() = default;

// The pending start and load callbacks capture this, so they have to be cancelled before the
// object goes; the destructor does not do it. With no current engine there are no timers to reach.
void AdMediation::Shutdown() {
    if (Engine* engine = Engine::Current()) {
        engine->timers().Cancel(startTimer_);
        for (auto& [id, p] : placements_) engine->timers().Cancel(p.load);
    }
}

// Null when no listener was set or its owner has released it, so callers test the result each
// time.
RewardedVideoListener* AdMediation::Listener() const { return listener_.lock().get(); }

AdInfo AdMediation::InfoFor(const std::string& placementId) const {
    return AdInfo{placementId, "Orvantis Ad Network", "local-1", shownScenario_, 12.5};
}

void AdMediation::InitSDK(const std::string& appId, const std::string& appKey, std::shared_ptr<AdInitListener> listener) {
    if (state_ == State::Starting) return;  // the first start-up's answer is still on its way
    if (state_ == State::Started) {
        // A running service answers another start-up with success and stays as it is: its
        // loaded ads stay ready, rather than going through a start again during which a loaded
        // placement would answer "not ready".
        startTimer_ = Later(startDelay_, [listener] {
            ServiceEvents::Record("ad service started", {"already running"});
            if (listener) listener->initSuccess();
        });
        return;
    }
    appId_ = appId;
    // Only whether a key was given is kept, for StateJson. A malformed key still counts as given.
    hasKey_ = !appKey.empty();
    // The outcome is settled now but reported after the delay, as it would be by a remote service.
    // The key is checked first, then the id, then the scripted failure, and the first problem
    // found is the one reported.
    std::string failure;
    if (!IsLowerHex(appKey, 32)) {
        failure = appKey.empty() ? "no application key is configured (ads.appKey)"
                                 : "the application key is malformed: ads.appKey must be 32 lower-case hexadecimal characters";
    } else if (!IsLowerHex(appId, 14)) {
        failure = "the application id is malformed: ads.appId must be 14 lower-case hexadecimal characters";
    } else if (!nextStartOk_) {
        failure = nextStartMessage_;
    }
    // A scripted failure lasts for one start: after "fail", this call fails and the next one with
    // valid ids succeeds. A start refused for its key or id uses it up too.
    nextStartOk_ = true;
    state_ = State::Starting;
    if (debugLog_) Log::Info("ad service: starting for application " + appId_ + " on " + channel_ + "/" + subChannel_);
    startTimer_ = Later(startDelay_, [this, listener, failure] {
        ServiceEvents::Record("ad service started", {failure.empty() ? "ok" : failure});
        if (failure.empty()) {
            state_ = State::Started;
            // Placements registered before the start have been waiting for this. BeginLoad looks
            // up an id that already exists, so it adds nothing to the map being walked. The
            // listener hears of these loads before initSuccess.
            for (auto& [id, p] : placements_)
                if (!p.loaded && !p.loading) BeginLoad(id);
            if (listener) listener->initSuccess();
        } else {
            // InitSDK turns back only in Starting and Started, so a failed service can be started
            // again.
            state_ = State::Failed;
            if (listener) listener->initFail(failure);
        }
    });
}

void AdMediation::SetAutoLoadListener(std::weak_ptr<RewardedVideoListener> listener) { listener_ = std::move(listener); }

void AdMediation::AddAutoLoadPlacements(const std::vector<std::string>& placementIds) {
    for (const std::string& id : placementIds) {
        // Creates the entry on first sight; an id given twice keeps its state. Before the service
        // has started the placement is only registered.
        Placement& p = placements_[id];
        if (state_ == State::Started && !p.loaded && !p.loading) BeginLoad(id);
    }
}

void AdMediation::BeginLoad(const std::string& placementId) {
    Placement& p = placements_[placementId];
    p.loading = true;
    if (RewardedVideoListener* l = Listener()) {
        l->startLoadingADSource(placementId, InfoFor(placementId));
        l->startBiddingADSource(placementId, InfoFor(placementId));
    }
    // The handle is kept so that Shutdown and SetFill can cancel the load.
    p.load = Later(loadTime_, [this, placementId] { FinishLoad(placementId); });
}

void AdMediation::FinishLoad(const std::string& placementId) {
    Placement& p = placements_[placementId];
    p.loading = false;
    RewardedVideoListener* l = Listener();
    // The fill is read when the load ends, not when it begins, so switching it off halfway makes
    // this load fail.
    if (fill_) {
        p.loaded = true;
        ServiceEvents::Record("ad loaded", {placementId});
        if (l) {
            // Bidding is closed before loading, and the placement is announced as ready last, when
            // loaded is already set.
            l->finishBiddingADSource(placementId, InfoFor(placementId));
            l->finishLoadingADSource(placementId, InfoFor(placementId));
            l->onRewardedVideoAdLoaded(placementId);
        }
        return;
    }
    ServiceEvents::Record("ad load failed", {placementId, "2001", "no fill"});
    if (l) {
        l->failBiddingADSource(placementId, InfoFor(placementId), "2001", "no bid");
        l->failToLoadADSource(placementId, InfoFor(placementId), "2001", "no fill");
        l->onRewardedVideoAdLoadFail(placementId, "2001", "no fill");
    }
    // A real service keeps trying by itself.
    BeginLoad(placementId);
}

// A loaded placement still answers false while another ad is on screen. The lookup uses find, so
// asking about an unknown id does not register it.
bool AdMediation::AutoLoadAdReady(const std::string& placementId) const {
    if (state_ != State::Started || Showing()) return false;
    auto it = placements_.find(placementId);
    return it != placements_.end() && it->second.loaded;
}

void AdMediation::EntryAutoAdScenario(const std::string& placementId, const std::string& scenario) {
    scenarioReports_.push_back("entry " + placementId + "/" + scenario);
}

bool AdMediation::Showing() const { return overlay_.Get() != nullptr; }

void AdMediation::ShowAutoAd(const std::string& placementId, const std::map<std::string, std::string>& extra) {
    auto scenario = extra.find("Scenario");
    shownScenario_ = scenario == extra.end() ? std::string() : scenario->second;
    // Reported before any check, so refused shows are in the list as well.
    scenarioReports_.push_back("show " + placementId + "/" + shownScenario_);
    RewardedVideoListener* l = Listener();
    if (Showing()) return;
    // An ad already on screen was handled above, so this means the service is not started, or the
    // placement is unknown or not loaded.
    if (!AutoLoadAdReady(placementId)) {
        if (l) l->onRewardedVideoAdPlayFail(placementId, "-1", "no ad is ready for this placement");
        return;
    }
    Placement& p = placements_[placementId];
    if (nextPlayFail_) {
        // Copied out, because the reset below destroys the stored strings. Only a placement that
        // was ready spends the scripted failure, and it loses its ad and loads anew.
        const auto [code, message] = *nextPlayFail_;
        nextPlayFail_.reset();
        p.loaded = false;
        ServiceEvents::Record("ad play failed", {placementId, code, message});
        if (l) l->onRewardedVideoAdPlayFail(placementId, code, message);
        BeginLoad(placementId);
        return;
    }
    // The ad is used up as soon as it is shown; FinishShow begins the next load.
    p.loaded = false;
    shownPlacement_ = placementId;
    rewardEarned_ = false;
    overlay_ = AdOverlay::Create(Engine::Get().scene(), *this);
    ServiceEvents::Record("ad shown", {placementId, shownScenario_});
    if (l) l->onRewardedVideoAdPlayStart(placementId, InfoFor(placementId));
}

void AdMediation::OnOverlayRewardReached() {
    // Gives the reward once per show, whether the overlay or CloseShown gets here first.
    if (rewardEarned_ || !Showing()) return;
    rewardEarned_ = true;
    ServiceEvents::Record("ad reward", {shownPlacement_});
    if (RewardedVideoListener* l = Listener()) {
        l->onRewardedVideoAdPlayEnd(shownPlacement_, InfoFor(shownPlacement_));
        l->onReward(shownPlacement_, InfoFor(shownPlacement_));
    }
}

void AdMediation::OnOverlayClicked() {
    if (RewardedVideoListener* l = Listener()) l->onRewardedVideoAdPlayClicked(shownPlacement_, InfoFor(shownPlacement_));
}

void AdMediation::OnOverlayClosed() { FinishShow(rewardEarned_); }

void AdMediation::FinishShow(bool isReward) {
    AdOverlay* overlay = overlay_.Get();
    if (!overlay) return;
    // Let go first: the scene destroys the object only at the end of the frame, while Showing must
    // already be false when the listener is called, and a second close must find nothing to do.
    overlay_.Reset();
    Engine::Get().scene().Destroy(&overlay->gameObject());
    // A copy, since the listener may show another ad from the closed callback and so overwrite
    // shownPlacement_; the reload below must still be for the ad that closed.
    const std::string placement = shownPlacement_;
    ServiceEvents::Record("ad closed", {placement, isReward ? "reward" : "no reward"});
    if (RewardedVideoListener* l = Listener()) l->onRewardedVideoAdPlayClosed(placement, isReward, InfoFor(placement));
    if (state_ == State::Started) BeginLoad(placement);
}

bool AdMediation::CloseShown(bool reward) {
    if (!Showing()) return false;
    // The reward callbacks run before the closed one, as in a watched ad. Without the reward flag,
    // a reward already earned still counts: skipping after it was reached closes with isReward
    // true.
    if (reward) OnOverlayRewardReached();
    FinishShow(reward ? true : rewardEarned_);
    return true;
}

void AdMediation::SetConsentLevel(AdConsentLevel level) {
    consentLevel_ = level;
    ServiceEvents::Record("ad consent level", {LevelName(level)});
    prefs_.SetInt(kConsentLevelKey, static_cast<int>(level));
}

void AdMediation::SetFill(bool fill) {
    fill_ = fill;
    for (auto& [id, p] : placements_) {
        if (fill && !p.loaded && state_ == State::Started) {
            // The pending load is finished at once instead of after loadTime_; left running, its
            // timer would finish the same load twice.
            Engine::Get().timers().Cancel(p.load);
            p.loading = true;
            FinishLoad(id);
        } else if (!fill && p.loaded) {
            // Loaded ads are dropped and loaded again, which now ends in "no fill" and retries
            // until the fill returns. Loads already under way fail the same way when they end.
            p.loaded = false;
            if (state_ == State::Started) BeginLoad(id);
        }
    }
}

void AdMediation::SetNextStart(bool ok, std::string failMessage) {
    nextStartOk_ = ok;
    nextStartMessage_ = std::move(failMessage);
}

void AdMediation::SetNextPlayFail(std::string code, std::string message) {
    nextPlayFail_ = std::make_pair(std::move(code), std::move(message));
}

std::string AdMediation::StateJson() const {
    // Indexed by the value of State, so the order must follow that enum.
    static const char* const kStates[] = {"not started", "starting", "started", "failed"};
    nlohmann::json placements = nlohmann::json::object();
    for (const auto& [id, p] : placements_) placements[id] = p.loaded ? "loaded" : p.loading ? "loading" : "empty";
    nlohmann::json s{{"state", kStates[static_cast<int>(state_)]},
                     {"started", state_ == State::Started},
                     {"channel", channel_},
                     {"subChannel", subChannel_},
                     {"debugLog", debugLog_},
                     {"appId", appId_},
                     {"hasKey", hasKey_},
                     {"consentLevel", LevelName(consentLevel_)},
                     {"fill", fill_},
                     {"placements", placements},
                     {"showing", Showing()},
                     {"rewardEarned", rewardEarned_}};
    // Present only while an ad is on screen.
    if (const AdOverlay* overlay = overlay_.Get()) s["secondsLeft"] = overlay->SecondsLeft();
    return s.dump();
}

void AdMediation::RegisterDriverCommands(Driver& driver) {
    // Both callbacks registered here capture this, so the object must outlive the driver's use of
    // them.
    driver.RegisterService("ads", [this](const std::string& args) {
        std::vector<std::string> w = Driver::SplitWords(args);
        const std::string verb = w.empty() ? "" : w[0];
        // Joins the words from one position on, with single spaces: for "start fail no network",
        // rest(2) gives "no network".
        auto rest = [&](size_t from) {
            std::string text;
            for (size_t i = from; i < w.size(); ++i) text += (i > from ? " " : "") + w[i];
            return text;
        };
        if (verb == "ready" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
            SetFill(w[1] == "on");
            bool any = false;
            // True when at least one placement is loaded. Before the service has started, "ready
            // on" therefore answers false: SetFill fills placements only in Started.
            for (const auto& [id, p] : placements_) any = any || p.loaded;
            return Driver::Reply::Ok("\"ready\":" + std::string(any ? "true" : "false"));
        }
        if (verb == "start" && w.size() >= 2 && (w[1] == "ok" || w[1] == "fail")) {
            const bool ok = w[1] == "ok";
            if (!ok && w.size() < 3) return Driver::Reply::Fail("service ads start fail takes the failure text");
            SetNextStart(ok, ok ? std::string() : rest(2));
            return Driver::Reply::Ok();
        }
        if (verb == "play-fail" && w.size() >= 3) {
            SetNextPlayFail(w[1], rest(2));
            return Driver::Reply::Ok();
        }
        if (verb == "close" && w.size() == 2 && (w[1] == "reward" || w[1] == "skip")) {
            if (!CloseShown(w[1] == "reward")) return Driver::Reply::Fail("no ad on screen to close");
            // FinishShow leaves rewardEarned_ as it was, so a skip after the reward was reached
            // still reports true.
            return Driver::Reply::Ok(std::string("\"isReward\":") + (w[1] == "reward" || rewardEarned_ ? "true" : "false"));
        }
        return Driver::Reply::Fail(
            "service ads takes: ready on|off, start ok|fail TEXT, play-fail CODE TEXT, close reward|skip");
    });
    driver.RegisterServiceState("ads", [this] { return StateJson(); });
}

}  // namespace ov
