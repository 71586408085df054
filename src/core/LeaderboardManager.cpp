/*
 * Submits finished runs, follows their verdicts and fetches boards, records and ghosts.
 * RunFinished stores the whole request in the prefs, SendQueued posts what is stored, and an
 * answered run moves to awaited_, where AskVerdicts asks for its state until it is no longer
 * pending. OnUpdate drives both steps by the times nextSend_ and nextAsk_. Responses come back
 * later through callbacks, so each one holds a Handle and stops when the component is gone. board_
 * is shared by the verdicts and the fetched rows, and answers for a board no longer shown are
 * dropped.
 */
#include "core/LeaderboardManager.h"

#include <algorithm>
#include <random>

#include "base/Log.h"
#include "core/DisplayName.h"
#include "core/GameVersion.h"
#include "core/LevelContent.h"
#include "core/RunTrace.h"
#include "data/JsonDocument.h"
#include "data/Prefs.h"
#include "engine/Engine.h"
#include "facades/OVAppConsent.h"
#include "net/WebRequests.h"
#include "templates/TemplateLibrary.h"
#include "templates/TypeRegistry.h"
#include "core/GameDefine.h"
#include "core/Gamemanager.h"

namespace {

ov::Prefs& Store() { return ov::Engine::Get().prefs(); }
ov::WebRequests* Net() { return ov::Engine::Get().Find<ov::WebRequests>(); }
double Now() { return ov::Engine::Get().time().unscaledTime; }

// Each number drawn gives up to eight digits, lowest four bits first, so an id of 24 digits takes
// three draws and a secret of 32 takes four.
std::string RandomHex(size_t digits) {
    std::random_device device;
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    while (out.size() < digits) {
        const unsigned v = device();
        for (int shift = 0; shift < 32 && out.size() < digits; shift += 4) out += kDigits[(v >> shift) & 0xF];
    }
    return out;
}

std::string Kind(bool easy) { return easy ? "easy" : "normal"; }

std::vector<LeaderboardManager::Row> ReadRows(ov::JsonView rows) {
    std::vector<LeaderboardManager::Row> out;
    for (size_t i = 0; i < rows.Size(); ++i) {
        const ov::JsonView r = rows.At(i);
        out.push_back({r.Get("rank").AsInteger(), r.Get("run").AsInteger(), r.Get("name").AsString(),
                       static_cast<int>(r.Get("ticks").AsInteger()), r.Get("mine").AsBool()});
    }
    return out;
}

/// The reason the service gave, or a plain word when it gave none that reads.
std::string ErrorOf(const std::string& body) {
    const ov::JsonDocument doc = ov::JsonDocument::Parse(body);
    const ov::JsonView error = doc.Root().Get("error");
    return error.IsString() ? error.AsString() : "the leaderboard did not take the run";
}

}  // namespace

bool LeaderboardManager::HasBoard(int level) {
    return (level >= 1 && level <= GameDefine::MaxLevel) || GameDefine::IsSharedLevel(level);
}

bool LeaderboardManager::TakingPart() {
    if (Store().GetInt(kTakingPartKey, 0) != 1) return false;
    // The stored name is tested again at each call, so a name that no longer meets the rule also
    // ends taking part.
    if (DisplayName::Problem(Name())) return false;
    // The data-privacy answer comes first: before it, or after the player declined, nothing
    // leaves the device.
    const std::optional<OVAppConsent> consent = OVAppConsent::LoadOVAppConsent();
    return consent && consent->advertisingConsent != OVAppConsent::ConsentStatus::Revoked;
}

void LeaderboardManager::SetTakingPart(bool on) { Store().SetInt(kTakingPartKey, on ? 1 : 0); }

std::string LeaderboardManager::Name() { return Store().GetString(kNameKey, ""); }

std::optional<std::string> LeaderboardManager::SetName(const std::string& name) {
    if (std::optional<std::string> problem = DisplayName::Problem(name)) return problem;
    Store().SetString(kNameKey, name);
    return std::nullopt;
}

std::string LeaderboardManager::Secret() {
    std::string secret = Store().GetString(kSecretKey, "");
    // A stored value of another length counts as missing and is replaced for good; the service
    // then sees a new player, so the length must not be changed lightly.
    if (secret.size() != 32) {
        secret = RandomHex(32);
        Store().SetString(kSecretKey, secret);
    }
    return secret;
}

// The prefs themselves are the queue: the ids are cut from the key names, so runs kept by an
// earlier session turn up without a separate list. They come in the order the store lists them,
// which says nothing about when they were flown, because ids are random.
std::vector<std::string> LeaderboardManager::Queued() {
    std::vector<std::string> ids;
    const std::string prefix = kQueuedPrefix;
    for (const auto& [key, value] : Store().All())
        if (key.rfind(prefix, 0) == 0) ids.push_back(key.substr(prefix.size()));
    return ids;
}

std::string LeaderboardManager::NewId() { return RandomHex(24); }

void LeaderboardManager::RunFinished(int level, int ticks, bool shield, const std::vector<uint8_t>& steps) {
    // A made level of this device has no board: its flight to the door is what publishing it
    // sends, kept whether or not the player takes part.
    if (GameDefine::IsMadeLevel(level) && !GameDefine::IsSharedLevel(level)) {
        if (!shield) shared_.KeepFlight(level, ticks, steps);
        return;
    }
    // The choice is tested before the run is stored, so a run flown while not taking part is not
    // sent later either.
    if (!TakingPart() || ticks <= 0) return;
    const std::optional<LevelContent> content =
        GameDefine::IsSharedLevel(level) ? shared_.ContentOf(level)
                                         : LevelContent::Read(ov::Engine::Get().templates().AssetsDir(), level);
    // The hash in the content tells the service which layout was flown; without it the run is
    // dropped here.
    if (!content) return;
    RunTrace trace;
    trace.steps = steps;
    const std::string id = NewId();
    // Strings pass through JsonQuote, while numbers and booleans go in bare. The body is finished
    // here, so a run sent much later still carries the name, version and level hash of the moment
    // it was flown.
    const std::string body = "{\"id\":" + ov::JsonQuote(id) + ",\"level\":" + std::to_string(level) +
                             ",\"ticks\":" + std::to_string(ticks) + ",\"shield\":" + (shield ? "true" : "false") +
                             ",\"version\":" + ov::JsonQuote(GameVersion::kText) +
                             ",\"levelHash\":" + ov::JsonQuote(content->hash) +
                             ",\"trace\":" + ov::JsonQuote(trace.Encode()) + ",\"name\":" + ov::JsonQuote(Name()) + "}";
    // Kept before anything is sent: a run survives a crash, a closed game and a missing network.
    Store().SetString(kQueuedPrefix + id, body);
    board_.verdict = "BoardSending";
    board_.verdictDetail.clear();
    // Forgets the wait that an earlier failure set, so OnUpdate may try again as soon as nothing
    // is in flight, even if the direct call below cannot send.
    nextSend_ = 0;
    SendQueued();
}

void LeaderboardManager::SendQueued() {
    ov::WebRequests* net = Net();
    // Runs queued while the player took part wait while they do not.
    if (!net || !net->Enabled() || !TakingPart()) return;
    const std::string secret = Secret();
    for (const std::string& id : Queued()) {
        // OnUpdate waits until sending_ is empty, but RunFinished calls this at any moment;
        // without this test a run still on its way would be posted a second time.
        if (sending_.count(id)) continue;
        const std::string key = kQueuedPrefix + id;
        const std::string body = Store().GetString(key, "");
        sending_.insert(id);
        // The board is read back from the stored body, because a run left by an earlier session
        // has no other record of its level and kind.
        const ov::JsonDocument doc = ov::JsonDocument::Parse(body);
        const int level = static_cast<int>(doc.Root().Get("level").AsInteger());
        const bool easy = doc.Root().Get("shield").AsBool();
        ov::Handle<LeaderboardManager> self(this);
        net->Send("POST", "/v1/runs", {{"X-Orvantis-Player", secret}}, body,
                  [self, id, key, level, easy](const ov::WebRequests::Response& r) {
                      LeaderboardManager* me = self.Get();
                      if (!me) return;  // still queued: the next start sends it
                      // Done for every status: an id left in sending_ would be skipped above and
                      // would keep OnUpdate from sending anything.
                      me->sending_.erase(id);
                      const bool answered = r.status == 200 || r.status == 202;
                      // Refused for good (a malformed or out-of-bounds run): sending it again
                      // would be refused again.
                      const bool refused = r.status >= 400 && r.status < 500 && r.status != 429 && r.status != 408;
                      // The stored run goes only now that an answer has settled it. Until then a
                      // crash leaves it in the prefs, to be sent again under the same id.
                      if (answered || refused) {
                          Store().DeleteKey(key);
                          me->failures_ = 0;
                      }
                      if (answered) {
                          me->awaited_.push_back({id, level, easy});
                          me->board_.verdict = "BoardChecking";
                          // The first question follows half a second after the answer; AskVerdicts
                          // then spaces further ones a second apart.
                          me->nextAsk_ = Now() + 0.5;
                      } else if (refused) {
                          me->board_.verdict = "BoardRefused";
                          me->board_.verdictDetail = ErrorOf(r.body);
                      } else {
                          // Offline, busy or rate-limited: kept, and tried again later, less often.
                          me->failures_ = std::min(me->failures_ + 1, 6);
                          // The wait doubles from 2 s after the first failure to 64 s from the
                          // sixth on. The count is shared by the whole queue: three runs that fail
                          // together make the next wait 8 s.
                          me->nextSend_ = Now() + (1 << me->failures_);
                          me->board_.verdict = "BoardWaiting";
                      }
                  });
    }
}

// Asks about one run at a time, the one at the front; asking_ stays set until the response, so a
// slow answer does not pile up questions.
void LeaderboardManager::AskVerdicts() {
    ov::WebRequests* net = Net();
    if (!net || awaited_.empty() || asking_) return;
    asking_ = true;
    const Awaited a = awaited_.front();
    ov::Handle<LeaderboardManager> self(this);
    net->Send("GET", "/v1/runs/" + a.id + "/state", {{"X-Orvantis-Player", Secret()}}, "",
              [self, a](const ov::WebRequests::Response& r) {
                  LeaderboardManager* me = self.Get();
                  if (!me) return;
                  me->asking_ = false;
                  me->nextAsk_ = Now() + 1;
                  // A failed question or a pending state leaves the run at the front, and OnUpdate
                  // asks again once nextAsk_ has passed.
                  if (r.status != 200) return;
                  const ov::JsonDocument doc = ov::JsonDocument::Parse(r.body);
                  const std::string state = doc.Root().Get("state").AsString();
                  if (state == "pending") return;
                  // The front is still the run that was asked about: new runs join at the back,
                  // and asking_ kept a second question from removing it meanwhile.
                  me->awaited_.erase(me->awaited_.begin());
                  if (state == "accepted") {
                      me->board_.verdict = "BoardVerified";
                  } else {
                      const ov::JsonView reason = doc.Root().Get("reason");
                      me->board_.verdict = "BoardRefused";
                      // A refusal without a readable reason shows the state word itself.
                      me->board_.verdictDetail = reason.IsString() ? reason.AsString() : state;
                  }
                  // The board of the verified run shows it now.
                  if (me->board_.level == a.level && me->board_.easy == a.easy) me->ShowBoard(a.level, a.easy);
              });
}

void LeaderboardManager::ShowBoard(int level, bool easy) {
    // The verdict of the run just flown stays while its level's board is shown.
    const bool same = board_.level == level && board_.easy == easy;
    const std::string verdict = same ? board_.verdict : std::string();
    const std::string detail = same ? board_.verdictDetail : std::string();
    // A fresh Board clears rows, state and the runs to race in one go, so nothing of the previous
    // level shows while loading; the verdict had to be copied out before this.
    board_ = Board{};
    board_.level = level;
    board_.easy = easy;
    board_.verdict = verdict;
    board_.verdictDetail = detail;
    ov::WebRequests* net = Net();
    if (!net || !net->Enabled()) {
        board_.state = Board::State::Offline;
        return;
    }
    board_.state = Board::State::Loading;
    ov::Handle<LeaderboardManager> self(this);
    const std::string query = "?kind=" + Kind(easy);
    const std::string base = "/v1/levels/" + std::to_string(level);
    net->Send("GET", base + "/top" + query, {}, "", [self, level, easy](const ov::WebRequests::Response& r) {
        if (LeaderboardManager* me = self.Get()) me->Fetched(level, easy, true, r.status, r.body);
    });
    // The top list is fetched without the player's secret, so the board can be read without taking
    // part. The two requests are independent and may be answered in either order.
    if (TakingPart())
        net->Send("GET", base + "/me" + query, {{"X-Orvantis-Player", Secret()}}, "",
                  [self, level, easy](const ov::WebRequests::Response& r) {
                      if (LeaderboardManager* me = self.Get()) me->Fetched(level, easy, false, r.status, r.body);
                  });
}

// Takes in either half of a board. Only the top list decides the state: when the player's
// neighbourhood fails to load, the board still shows, with that part left empty.
void LeaderboardManager::Fetched(int level, bool easy, bool top, int status, const std::string& body) {
    if (board_.level != level || board_.easy != easy) return;  // the screen moved on
    if (status != 200) {
        if (top) board_.state = Board::State::Offline;
        return;
    }
    const ov::JsonDocument doc = ov::JsonDocument::Parse(body);
    std::vector<Row> rows = ReadRows(doc.Root().Get("rows"));
    if (top) {
        board_.top = std::move(rows);
        board_.state = Board::State::Ready;
    } else {
        board_.around = std::move(rows);
    }
    // The record, unless it is the player's own; and the run just above theirs.
    board_.recordRun = 0;
    board_.runAbove = 0;
    // Worked out again after each half arrives, so the order of the two answers does not matter.
    // With neighbours of rank 4, 5 (the player) and 6, the run above is rank 4's; a player in the
    // first row has none.
    const auto mine = std::find_if(board_.around.begin(), board_.around.end(), [](const Row& r) { return r.mine; });
    // Before the neighbourhood is in, the record is offered to everyone; if that answer then shows
    // the player at rank 1, the reset above takes it back.
    if (!board_.top.empty() && !(mine != board_.around.end() && mine->rank == 1))
        board_.recordRun = board_.top.front().run;
    if (mine != board_.around.end() && mine != board_.around.begin()) board_.runAbove = std::prev(mine)->run;
}

void LeaderboardManager::ShowRecords(int first, int last) {
    recordsFirst_ = first;
    // Slot 0 stands for FIRST: for levels 11 to 20 there are ten slots and level 13 uses slot 2. A
    // LAST below FIRST gives no slots, and then nothing is requested.
    records_.assign(static_cast<size_t>(std::max(0, last - first + 1)), 0);
    ov::WebRequests* net = Net();
    if (!net || !net->Enabled() || records_.empty()) return;
    ov::Handle<LeaderboardManager> self(this);
    net->Send("GET", "/v1/records?from=" + std::to_string(first) + "&to=" + std::to_string(last), {}, "",
              [self, first](const ov::WebRequests::Response& r) {
                  LeaderboardManager* me = self.Get();
                  // An answer for a range with another first level is dropped, since its offsets
                  // would fill the wrong slots.
                  if (!me || r.status != 200 || me->recordsFirst_ != first) return;
                  const ov::JsonDocument doc = ov::JsonDocument::Parse(r.body);
                  const ov::JsonView rows = doc.Root().Get("records");
                  for (size_t i = 0; i < rows.Size(); ++i) {
                      const long long at = rows.At(i).Get("level").AsInteger() - first;
                      // Rows outside the range now held are skipped; this also covers a later call
                      // with the same first level but fewer slots.
                      if (at >= 0 && at < static_cast<long long>(me->records_.size()))
                          me->records_[static_cast<size_t>(at)] = static_cast<int>(rows.At(i).Get("ticks").AsInteger());
                  }
                  ++me->recordsVersion_;
              });
}

int LeaderboardManager::RecordOf(int level) const {
    const long long at = level - recordsFirst_;
    // The sign is tested before the cast: level 9 with a range from 11 gives -2, which as a size_t
    // would be a huge index.
    return at >= 0 && at < static_cast<long long>(records_.size()) ? records_[static_cast<size_t>(at)] : 0;
}

// A run of 0 means there is none to race. The ghost raced so far stays until a readable one has
// arrived, so a failed fetch changes nothing.
void LeaderboardManager::Race(long long run) {
    ov::WebRequests* net = Net();
    if (!net || run <= 0) return;
    ov::Handle<LeaderboardManager> self(this);
    net->Send("GET", "/v1/board/" + std::to_string(run), {}, "", [self](const ov::WebRequests::Response& r) {
        LeaderboardManager* me = self.Get();
        if (!me || r.status != 200) return;
        const ov::JsonDocument doc = ov::JsonDocument::Parse(r.body);
        std::optional<GhostRun> ghost = GhostRun::Decode(doc.Root().Get("ghost").AsString());
        if (!ghost) {
            ov::Log::Info("leaderboard: the ghost of a listed run cannot be read");
            return;
        }
        me->race_ = std::move(ghost);
        me->raceLevel_ = static_cast<int>(doc.Root().Get("level").AsInteger());
        me->raceName_ = doc.Root().Get("name").AsString();
        // Flown at once: the race starts from the level's start overlay.
        Gamemanager* gm = Gamemanager::Instance();
        // Restarts only when the player is on the ghost's level; otherwise the ghost is held until
        // RaceGhost is asked for that level.
        if (gm && gm->currentLevel == me->raceLevel_) gm->ReLoadLevel();
    });
}

// The pointer leads into race_: it ends when StopRace clears the ghost or when Race's answer
// replaces it, so it must not be kept.
const GhostRun* LeaderboardManager::RaceGhost(int level) const {
    return race_ && raceLevel_ == level ? &*race_ : nullptr;
}

void LeaderboardManager::StopRace() {
    race_.reset();
    raceLevel_ = 0;
    raceName_.clear();
}

void LeaderboardManager::OnUpdate() {
    const double now = Now();
    if (now >= nextSend_ && sending_.empty()) {
        // Set before the call, because SendQueued may return without sending: with no network the
        // next try is then five seconds off and not at every update.
        nextSend_ = now + 5;  // until an answer says otherwise
        SendQueued();
    }
    if (!awaited_.empty() && now >= nextAsk_) AskVerdicts();
    shared_.Update(now);
}

OV_REGISTER_COMPONENT(LeaderboardManager, [](ov::TypeBuilder<LeaderboardManager>&) {});
