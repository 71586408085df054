/*
 * Publishes the player's levels to a web service, and lists and fetches levels from it. Flying
 * registers the code of a level, KeepFlight stores a flight of that code, and Publish turns the
 * stored flight into a request that it puts in the preference store. Update then sends what is
 * queued there and, where the service answered that it is still checking, asks for the verdict
 * until one comes. Answers arrive in callbacks that may run after this object is gone, so each
 * first checks a weak pointer to life_.
 */
#include "core/SharedLevels.h"

#include <algorithm>
#include <cstdint>

#include "base/Log.h"
#include "core/GameVersion.h"
#include "core/Gamemanager.h"
#include "core/LeaderboardManager.h"
#include "core/RunTrace.h"
#include "editor/EditorWords.h"
#include "data/JsonDocument.h"
#include "data/Prefs.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "net/WebRequests.h"
#include "screens/PopUpTipsManager.h"
#include "text/Localization.h"

namespace {

ov::Prefs& Store() { return ov::Engine::Get().prefs(); }
ov::WebRequests* Net() { return ov::Engine::Get().Find<ov::WebRequests>(); }

// A body without an "error" string gives the fixed sentence instead.
std::string ErrorOf(const std::string& body) {
    const ov::JsonDocument doc = ov::JsonDocument::Parse(body);
    const ov::JsonView error = doc.Root().Get("error");
    return error.IsString() ? error.AsString() : "the service did not take the level";
}

/// Refused for good: sending it again would be refused again.
bool RefusedForGood(int status) { return status >= 400 && status < 500 && status != 429 && status != 408; }

}  // namespace

// The number in life_ means nothing. What counts is that the callbacks' weak pointers to it expire
// when this object is destroyed.
SharedLevels::SharedLevels() : life_(std::make_shared<int>(0)) {}
SharedLevels::~SharedLevels() = default;

// A second call for the same number replaces the code, and later flights are kept with the new
// one.
void SharedLevels::Flying(int number, const std::string& code, int sections) { flying_[number] = {code, sections}; }

std::optional<LevelContent> SharedLevels::ContentOf(int number) const {
    const auto it = flying_.find(number);
    if (it == flying_.end()) return std::nullopt;
    LevelContent content;
    // The service keeps the same hash of the code it serves.
    content.hash = LevelContent::HashOf(it->second.code);
    content.sections = it->second.sections;
    return content;
}

void SharedLevels::KeepFlight(int number, int ticks, const std::vector<uint8_t>& steps) {
    const auto it = flying_.find(number);
    // Without a call to Flying for this number there is no code to store beside the flight, and
    // Publish could not tell which state of the level was flown.
    if (it == flying_.end() || ticks <= 0) return;
    RunTrace trace;
    trace.steps = steps;
    // One flight is kept for each number: a later one replaces it, even if it was slower.
    Store().SetString(kFlightPrefix + std::to_string(number), "{\"code\":" + ov::JsonQuote(it->second.code) +
                                                                  ",\"ticks\":" + std::to_string(ticks) +
                                                                  ",\"trace\":" + ov::JsonQuote(trace.Encode()) + "}");
}

// Returns the text key of the reason when the level cannot be sent. Nothing returned means that
// the request is queued, not that the service has taken it.
std::optional<std::string> SharedLevels::Publish(int number, const std::string& code) {
    ov::WebRequests* net = Net();
    if (!net || !net->Enabled()) return std::string("SharedNoService");
    const ov::JsonDocument flight =
        ov::JsonDocument::Parse(Store().GetString(kFlightPrefix + std::to_string(number), ""));
    // The flight must be of the level as it is now: an edit since means flying it again.
    if (flight.Root().Get("code").AsString() != code) return std::string("SharedPublishFlyFirst");
    if (!LeaderboardManager::TakingPart()) return std::string("SharedPublishTakePart");
    // The id names the request in the store and, later, in the address that is asked for the
    // verdict.
    const std::string id = LeaderboardManager::NewId();
    const std::string body = "{\"id\":" + ov::JsonQuote(id) + ",\"code\":" + ov::JsonQuote(code) +
                             ",\"ticks\":" + std::to_string(flight.Root().Get("ticks").AsInteger()) +
                             ",\"trace\":" + ov::JsonQuote(flight.Root().Get("trace").AsString()) +
                             ",\"version\":" + ov::JsonQuote(GameVersion::kText) +
                             ",\"name\":" + ov::JsonQuote(LeaderboardManager::Name()) + "}";
    // Kept before anything is sent, as a run is: a closed game or a missing network loses nothing.
    Store().SetString(kPublishPrefix + id, body);
    verdict_ = "SharedPublishSending";
    detail_.clear();
    publishedId_ = 0;
    Toast(verdict_);
    // Zero makes the request due at the next Update, instead of after the wait left by an earlier
    // failure.
    nextSend_ = 0;
    failures_ = 0;
    return std::nullopt;
}

std::vector<std::string> SharedLevels::QueuedPublications() {
    std::vector<std::string> ids;
    const std::string prefix = kPublishPrefix;
    // The queue is whatever the store holds under this prefix, so requests from an earlier launch
    // are found as well.
    for (const auto& [key, value] : Store().All())
        if (key.rfind(prefix, 0) == 0) ids.push_back(key.substr(prefix.size()));
    return ids;
}

// The callbacks set nextSend_ and nextAsk_ from the engine's unscaledTime, so NOW must come from
// that same clock.
void SharedLevels::Update(double now) {
    // The next batch waits until each request of the last one has been answered.
    if (now >= nextSend_ && sending_.empty()) SendQueued(now);
    if (!awaited_.empty() && !asking_ && now >= nextAsk_) AskVerdict();
}

void SharedLevels::SendQueued(double now) {
    // Set before the checks below, so that without a service the queue is looked at again in five
    // seconds and not at every update.
    nextSend_ = now + 5;  // until an answer says otherwise
    ov::WebRequests* net = Net();
    if (!net || !net->Enabled() || !LeaderboardManager::TakingPart()) return;
    const std::string secret = LeaderboardManager::Secret();
    for (const std::string& id : QueuedPublications()) {
        if (sending_.count(id)) continue;
        // Marked before Send, so that even an answer delivered at once would find the id to erase.
        sending_.insert(id);
        const std::string key = kPublishPrefix + id;
        std::weak_ptr<int> life = life_;
        net->Send("POST", "/v1/made", {{"X-Orvantis-Player", secret}}, Store().GetString(key, ""),
                  [this, life, id, key](const ov::WebRequests::Response& r) {
                      if (life.expired()) return;  // still queued: the next start sends it
                      sending_.erase(id);
                      const double at = ov::Engine::Get().time().unscaledTime;
                      // These answers settle the request's place in the queue, so it leaves the
                      // store. After any other status it stays and is sent again.
                      if (r.status == 200 || r.status == 202 || RefusedForGood(r.status)) {
                          Store().DeleteKey(key);
                          failures_ = 0;
                      }
                      if (r.status == 200) {
                          publishedId_ = ov::JsonDocument::Parse(r.body).Root().Get("level").AsInteger();
                          verdict_ = "SharedPublished";
                      } else if (r.status == 202) {
                          // A 202 means taken but not yet judged; from here on Update asks for the
                          // verdict.
                          awaited_ = id;
                          nextAsk_ = at + 0.5;
                          verdict_ = "SharedPublishChecking";
                      } else if (RefusedForGood(r.status)) {
                          verdict_ = "SharedPublishRefused";
                          detail_ = ErrorOf(r.body);
                      } else {
                          // Offline, busy or rate-limited: kept, and tried again later, less often.
                          failures_ = std::min(failures_ + 1, 6);
                          // The wait doubles with each failure in a row: 2 seconds after the
                          // first, 4 after the second, and 64 from the sixth on, where failures_
                          // stops growing.
                          nextSend_ = at + (1 << failures_);
                          // The player has been told already, so further failures retry without
                          // another message.
                          if (verdict_ == "SharedPublishWaiting") return;
                          verdict_ = "SharedPublishWaiting";
                      }
                      Toast(verdict_, detail_);
                  });
    }
}

void SharedLevels::AskVerdict() {
    ov::WebRequests* net = Net();
    if (!net) return;
    // Keeps Update from asking again while a question is open; the answer clears it.
    asking_ = true;
    std::weak_ptr<int> life = life_;
    const std::string id = awaited_;
    net->Send("GET", "/v1/made/requests/" + id + "/state", {{"X-Orvantis-Player", LeaderboardManager::Secret()}}, "",
              [this, life, id](const ov::WebRequests::Response& r) {
                  if (life.expired()) return;
                  asking_ = false;
                  // Set before the status is looked at, so a failed question is also repeated a
                  // second later.
                  nextAsk_ = ov::Engine::Get().time().unscaledTime + 1;
                  // If another publication has become the awaited one meanwhile, this answer
                  // belongs to the earlier one and must not end the wait.
                  if (r.status != 200 || awaited_ != id) return;
                  const ov::JsonDocument doc = ov::JsonDocument::Parse(r.body);
                  const std::string state = doc.Root().Get("state").AsString();
                  if (state == "pending") return;
                  awaited_.clear();
                  if (state == "accepted") {
                      verdict_ = "SharedPublished";
                      publishedId_ = doc.Root().Get("level").AsInteger();
                  } else {
                      verdict_ = "SharedPublishRefused";
                      const ov::JsonView reason = doc.Root().Get("reason");
                      // Without a reason in words, the state itself is shown.
                      detail_ = reason.IsString() ? reason.AsString() : state;
                  }
                  Toast(verdict_, detail_);
              });
}

// Clears the listing at once and fills it when the answer comes. listingVersion_ goes up both
// times, so a screen can compare it with the last value it saw to know when to redraw.
void SharedLevels::List(bool mostPlayed, int page) {
    listing_ = Listing{};
    listing_.mostPlayed = mostPlayed;
    listing_.page = std::max(0, page);
    ++listingVersion_;
    ov::WebRequests* net = Net();
    if (!net || !net->Enabled()) {
        listing_.state = Listing::State::Offline;
        return;
    }
    listing_.state = Listing::State::Loading;
    const std::string path =
        std::string("/v1/made?order=") + (mostPlayed ? "played" : "newest") + "&page=" + std::to_string(listing_.page);
    std::weak_ptr<int> life = life_;
    net->Send("GET", path, {}, "", [this, life, mostPlayed, page = listing_.page](const ov::WebRequests::Response& r) {
        // An answer for an order or page that is no longer shown would otherwise be added to the
        // wrong list.
        if (life.expired() || listing_.mostPlayed != mostPlayed || listing_.page != page) return;  // moved on
        ++listingVersion_;
        if (r.status != 200) {
            listing_.state = Listing::State::Offline;
            return;
        }
        const ov::JsonDocument doc = ov::JsonDocument::Parse(r.body);
        const ov::JsonView levels = doc.Root().Get("levels");
        for (size_t i = 0; i < levels.Size(); ++i) {
            const ov::JsonView l = levels.At(i);
            listing_.levels.push_back({l.Get("id").AsInteger(), l.Get("name").AsString(), l.Get("creator").AsString(),
                                       static_cast<int>(l.Get("world").AsInteger()),
                                       static_cast<int>(l.Get("sections").AsInteger()), l.Get("plays").AsInteger(),
                                       static_cast<int>(l.Get("best").AsInteger())});
        }
        listing_.more = doc.Root().Get("more").AsBool();
        // Set last, once the levels and the "more" flag are in place.
        listing_.state = Listing::State::Ready;
    });
}

std::string SharedLevels::Kept(long long id) { return Store().GetString(kLevelPrefix + std::to_string(id), ""); }

std::vector<long long> SharedLevels::KeptIds() {
    std::vector<long long> ids;
    const std::string prefix = kLevelPrefix;
    for (const auto& [key, value] : Store().All()) {
        if (key.rfind(prefix, 0) != 0) continue;
        long long id = 0;
        // A key whose ending is not a whole number from 1 to INT32_MAX is left out.
        if (ov::Driver::ParseWhole(key.substr(prefix.size()), 1, INT32_MAX, id)) ids.push_back(id);
    }
    // Sorting through reverse iterators puts the highest id first.
    std::sort(ids.rbegin(), ids.rend());
    return ids;
}

// DONE gets the code, or an empty text when there is none, and returns whether it read as a level.
// It runs before Fetch returns when a kept copy exists or nothing can be asked, and otherwise when
// the answer comes, so callers must be ready for both.
void SharedLevels::Fetch(long long id, std::function<bool(const std::string& code)> done) {
    if (std::string kept = Kept(id); !kept.empty()) {
        if (!done(kept))
            ov::Log::Info("shared levels: the kept copy of level " + std::to_string(id) + " is not a level");
        return;
    }
    ov::WebRequests* net = Net();
    if (!net || !net->Enabled() || id <= 0) {
        done({});
        return;
    }
    std::weak_ptr<int> life = life_;
    net->Send("GET", "/v1/made/" + std::to_string(id), {}, "",
              [life, id, done = std::move(done)](const ov::WebRequests::Response& r) {
                  // DONE is not called at all in this case.
                  if (life.expired()) return;
                  const std::string code =
                      r.status == 200 ? ov::JsonDocument::Parse(r.body).Root().Get("code").AsString() : std::string();
                  // Kept for flying again offline, once it has read back as a level.
                  if (done(code) && !code.empty()) Store().SetString(kLevelPrefix + std::to_string(id), code);
              });
}

// KEY is a text key; if it has no translation, the key itself is shown. DETAIL, when given,
// follows after a space.
void SharedLevels::Toast(const std::string& key, const std::string& detail) const {
    Gamemanager* gm = Gamemanager::Instance();
    PopUpTipsManager* tips = gm ? gm->PopUpTipsManagerComp.Get() : nullptr;
    if (!tips) return;
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    std::string text = loc ? loc->GetText(key) : std::string();
    if (text.empty()) text = key;
    // The service words its refusals in English; one naming a rule the game knows reads in the player's.
    tips->ShowPopUpTips(detail.empty() ? text : text + " " + EditorWords::ServiceReason(detail, loc));
}
