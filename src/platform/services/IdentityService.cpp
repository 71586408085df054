/*
 * Holds one login session, counts its play time and passes anti-addiction verdicts to a client.
 * Logins, and the stored session read by the constructor, go through Begin, which ends any earlier
 * session and loads the counter for the account kind. Play time is counted_ plus the time since
 * markMillis_, capped by leaseSeconds_; Bank folds that into counted_ and saves it, and heartbeats
 * renew the lease. LateUpdate has the rules judge the total and raises notices or a final
 * instruction through the client's callbacks.
 */
#include "services/IdentityService.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "text/Localization.h"
#include "engine/EventJournal.h"
#include "base/Log.h"
#include "data/JsonText.h"
#include "services/ServiceConfig.h"
#include "data/Prefs.h"
#include "services/AntiAddictionClient.h"

namespace ov {
namespace {

// The service's own keys in the preferences store. Nothing of a name or an ID number is kept.
constexpr const char* kAccountKey = "OV_Identity_Account";
constexpr const char* kBirthKey = "OV_Identity_Birth";
// Logout leaves this key and the two below in place, so logging in again doesn't hand out a fresh
// allowance.
constexpr const char* kGuestSecondsKey = "OV_Identity_GuestSeconds";
constexpr const char* kMinorDayKey = "OV_Identity_MinorDay";
constexpr const char* kMinorSecondsKey = "OV_Identity_MinorSeconds";

std::string DateText(CivilDate d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// Takes exactly YYYY-MM-DD: "2024-2-01" fails on its length. The digits are checked before
// std::stoi, which would otherwise throw on letters and accept a sign.
std::optional<CivilDate> ParseDate(const std::string& s) {
    CivilDate d;
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    d.year = std::stoi(s.substr(0, 4));
    d.month = std::stoi(s.substr(5, 2));
    d.day = std::stoi(s.substr(8, 2));
    if (!ResidentId::IsValidDate(d)) return std::nullopt;
    return d;
}

// Turns "20:30" into 73800 seconds after midnight. "24:00" is allowed as the end of a day and
// gives 86400, but "24:01" is refused.
std::optional<int> ParseHourMinute(const std::string& s) {
    if (s.size() != 5 || s[2] != ':') return std::nullopt;
    for (size_t i : {0, 1, 3, 4})
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    const int h = std::stoi(s.substr(0, 2)), m = std::stoi(s.substr(3, 2));
    if (h > 24 || m > 59 || (h == 24 && m != 0)) return std::nullopt;
    return h * 3600 + m * 60;
}

// Matches by prefix, so any language name that begins with "Chinese" counts; without a
// Localization the texts are English.
bool Chinese() {
    const Localization* loc = Engine::Get().Find<Localization>();
    return loc && loc->CurrentLanguage().rfind("Chinese", 0) == 0;
}

}  // namespace

const char* AccountKindName(AccountKind kind) {
    switch (kind) {
        case AccountKind::Adult: return "adult";
        case AccountKind::Minor: return "minor";
        case AccountKind::Guest: return "guest";
        default: return "none";
    }
}

IdentityService::IdentityService(Prefs& prefs, ServiceClock& clock, AntiAddictionSettings settings)
    : prefs_(prefs), clock_(clock), rules_(std::move(settings)) {
    // The session of the last launch comes back, as a real service's stored token would.
    const int stored = prefs_.GetInt(kAccountKey, 0);
    // The account is stored as the number of its enum value, so renumbering AccountKind would
    // misread saved sessions.
    const std::optional<CivilDate> birth = ParseDate(prefs_.GetString(kBirthKey));
    if (stored == int(AccountKind::Guest)) {
        Begin(AccountKind::Guest, std::nullopt, false);
    } else if ((stored == int(AccountKind::Adult) || stored == int(AccountKind::Minor)) && birth) {
        // The kind is worked out again from the birth date: a player stored as a minor who has
        // since turned 18 comes back as an adult. Nothing is written back, so this happens at each
        // launch.
        Begin(ResidentId::AgeOn(*birth, clock_.Now().date) >= 18 ? AccountKind::Adult : AccountKind::Minor, birth,
              false);
    } else if (stored != 0) {
        Log::Info("identity: the stored login session is damaged; nobody is logged in");
        prefs_.DeleteKey(kAccountKey);
        prefs_.DeleteKey(kBirthKey);
    }
}

IdentityService::~IdentityService() = default;

// Starts from the defaults and replaces only what reads well; a bad value is logged and the rest
// is still read.
AntiAddictionSettings IdentityService::ReadSettings(const ServiceConfig& config, const std::string& holidaysFileText) {
    AntiAddictionSettings s;
    auto minutes = [&config](const char* section, const char* key, int& seconds) {
        // The default is passed in minutes and converted back, so a missing key changes nothing;
        // 1.5 minutes gives 90 seconds. The upper limit of a year, 31536000 seconds, fits an int.
        const double v = config.Number(section, key, seconds / 60.0);
        if (v >= 0 && v <= 24 * 60 * 365) {
            seconds = static_cast<int>(v * 60);
        } else {
            Log::Info(std::string("services config: ") + section + "." + key +
                      " must be minutes from 0 to a year; keeping the default");
        }
    };
    minutes("identity", "guestTrialMinutes", s.guestTrialSeconds);
    minutes("antiaddiction", "noticeMinutes", s.noticeSeconds);
    minutes("antiaddiction", "minorDailyMinutes", s.minorDailySeconds);
    for (const char* key : {"minorStart", "minorEnd"}) {
        if (!config.Has("antiaddiction", key)) continue;
        const std::optional<int> second = ParseHourMinute(config.String("antiaddiction", key, ""));
        if (!second) {
            Log::Info(std::string("services config: antiaddiction.") + key + " must be \"HH:MM\"; keeping the default");
            continue;
        }
        (std::string_view(key) == "minorStart" ? s.minorStartSecond : s.minorEndSecond) = *second;
    }
    // Compared after both keys are read, since setting just one of them can also put the end
    // before the start. Both are then replaced, which keeps the pair in order.
    if (s.minorEndSecond <= s.minorStartSecond) {
        Log::Info("services config: antiaddiction.minorEnd must come after minorStart; keeping 20:00 to 21:00");
        s.minorStartSecond = 20 * 3600;
        s.minorEndSecond = 21 * 3600;
    }
    if (config.Has("antiaddiction", "minorWeekdays")) {
        static const char* kNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        std::set<int> parsed;
        bool good = true;
        // The fallback "?" is no day name, so if it comes back the list counts as bad and the
        // default days stay. A single unknown name rejects the whole list.
        for (const std::string& d : config.Strings("antiaddiction", "minorWeekdays", {"?"})) {
            const auto it = std::find(std::begin(kNames), std::end(kNames), d);
            if (it == std::end(kNames)) good = false;
            else parsed.insert(int(it - std::begin(kNames)));
        }
        if (good) s.minorWeekdays = parsed;
        else Log::Info("services config: antiaddiction.minorWeekdays lists days as \"Mon\" ... \"Sun\"; "
                       "keeping Friday to Sunday");
    }
    // Holidays: the shipped list, then any the settings add.
    auto addHoliday = [&s](const std::string& text, const char* where) {
        if (const std::optional<CivilDate> date = ParseDate(text)) s.holidays.insert(*date);
        else Log::Info(std::string(where) + ": a holiday is not a \"YYYY-MM-DD\" date; skipped");
    };
    auto addYear = [&s](double year, const char* where) {
        // The range is tested first, so the cast is defined; the last test refuses fractions such
        // as 2024.5.
        if (year >= 1900 && year <= 9999 && year == static_cast<int>(year))
            s.holidayYears.insert(static_cast<int>(year));
        else
            Log::Info(std::string(where) + ": a covered year is not a year from 1900 to 9999; skipped");
    };
    if (!holidaysFileText.empty()) {
        nlohmann::json file;
        std::string error;
        const bool parsed = ParseJson(holidaysFileText, file, error);
        const nlohmann::json* list = file.is_object() && file.contains("holidays") ? &file["holidays"] : nullptr;
        const nlohmann::json* years = file.is_object() && file.contains("years") ? &file["years"] : nullptr;
        if (!parsed) {
            Log::Info("holidays: Config/holidays.json: " + error + "; no public holidays are known");
        } else if (!list || !list->is_array()) {
            Log::Info("holidays: Config/holidays.json holds no list \"holidays\"; no public holidays are known");
        } else {
            // An entry that is not a string becomes "", which fails as a date and is logged like
            // any other bad one. Years below use 0 in the same way.
            for (const nlohmann::json& d : *list) addHoliday(d.is_string() ? d.get<std::string>() : "", "holidays");
            if (!years || !years->is_array())
                Log::Info(
                    "holidays: Config/holidays.json names no \"years\" it covers; every date is judged by its weekday");
            else
                for (const nlohmann::json& y : *years) addYear(y.is_number() ? y.get<double>() : 0, "holidays");
        }
    }
    for (const std::string& d : config.Strings("antiaddiction", "holidays", {}))
        addHoliday(d, "services config: antiaddiction.holidays");
    for (double y : config.Numbers("antiaddiction", "holidayYears", {}))
        addYear(y, "services config: antiaddiction.holidayYears");
    return s;
}

// Order matters here: the old session is closed, the new state and stored keys are set, and the
// listeners run last, so they see a finished login. The remember flag is false when the session
// came from the store.
void IdentityService::Begin(AccountKind kind, std::optional<CivilDate> birth, bool remember) {
    // Logout banks the old session's time, so the counter read below already includes it.
    if (IsLoggedIn()) Logout();
    kind_ = kind;
    birth_ = birth;
    // The session counts from the login; heartbeats keep it counting.
    markMillis_ = clock_.NowUnixMillis();
    beating_ = true;
    enforced_ = false;
    noticesSent_.clear();
    // Until the first heartbeat names a duration, at most 300 seconds are counted.
    leaseSeconds_ = 300;
    if (kind == AccountKind::Guest) {
        counted_ = std::max(0, prefs_.GetInt(kGuestSecondsKey, 0));
    } else if (kind == AccountKind::Minor) {
        countedDay_ = clock_.Now().date;
        // A minor's total counts only if it was saved today; one from another day starts at 0. A
        // guest's total carries over whatever the day.
        const bool sameDay = prefs_.GetString(kMinorDayKey) == DateText(countedDay_);
        counted_ = sameDay ? std::max(0, prefs_.GetInt(kMinorSecondsKey, 0)) : 0;
    } else {
        counted_ = 0;
    }
    if (remember) {
        prefs_.SetInt(kAccountKey, int(kind));
        if (birth) prefs_.SetString(kBirthKey, DateText(*birth));
        else prefs_.DeleteKey(kBirthKey);
    }
    Log::Info(std::string("identity: logged in as ") + AccountKindName(kind));
    Record("login", {AccountKindName(kind)});
    // Walks a copy, because a listener may add or remove listeners while it is called.
    for (const auto& l : std::vector(listeners_)) l.second(true);
}

// On a refusal, fills phrase with a localization key for the form and leaves any current session
// alone; on success phrase is not touched.
bool IdentityService::LoginRealName(const std::string& name, const std::string& idNumber, std::string* phrase) {
    auto fail = [&](const std::string& message, const std::string& key) {
        // The line names the rule broken, never what was typed.
        Log::Info("identity: real-name login refused: " + message);
        if (phrase) *phrase = key;
        return false;
    };
    size_t letters = 0;
    // Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx. A name
    // of two Chinese characters is 6 bytes but counts as 2; spaces don't count.
    for (unsigned char c : name)
        if ((c & 0xC0) != 0x80 && c != ' ') ++letters;
    if (letters < 2 || letters > 20) return fail("a name has 2 to 20 characters", "AuthErrorName");
    const ResidentId::Result checked = ResidentId::Check(idNumber, clock_.Now().date);
    if (!checked.birthDate) return fail(checked.error, checked.phrase);
    const int age = ResidentId::AgeOn(*checked.birthDate, clock_.Now().date);
    Begin(age >= 18 ? AccountKind::Adult : AccountKind::Minor, checked.birthDate, true);
    return true;
}

void IdentityService::LoginGuest() { Begin(AccountKind::Guest, std::nullopt, true); }

// Makes up a birth date that puts the age's birthday on today. The kind is used as given and not
// checked against the age; a guest's age is ignored.
void IdentityService::LoginAs(AccountKind kind, int age) {
    if (kind == AccountKind::None) {
        Logout();
        return;
    }
    std::optional<CivilDate> birth;
    if (kind != AccountKind::Guest) {
        CivilDate today = clock_.Now().date;
        CivilDate b{today.year - age, today.month, today.day};
        // On 29 February 2024, age 17 gives 29 February 2007, which doesn't exist, so the 28th is
        // used.
        if (!ResidentId::IsValidDate(b)) b.day = 28;  // born on 29 February
        birth = b;
    }
    Begin(kind, birth, true);
}

void IdentityService::Logout() {
    if (!IsLoggedIn()) return;
    // Must come before kind_ is cleared, since SaveCounters picks its keys by the kind.
    Bank();
    const AccountKind was = kind_;
    kind_ = AccountKind::None;
    birth_.reset();
    beating_ = false;
    prefs_.DeleteKey(kAccountKey);
    prefs_.DeleteKey(kBirthKey);
    Log::Info(std::string("identity: ") + AccountKindName(was) + " logged out");
    Record("logout", {AccountKindName(was)});
    for (const auto& l : std::vector(listeners_)) l.second(false);
}

int IdentityService::Age() const {
    if (!birth_) return -1;
    return ResidentId::AgeOn(*birth_, clock_.Now().date);
}

// Reduces the age to a band named by its lower bound, except that under 8 gives 1: 12 gives 8 and
// 17 gives 16. Without a birth date, as for a guest, it gives -1.
int IdentityService::AgeCode() const {
    const int age = Age();
    if (age < 0) return -1;
    if (age < 8) return 1;
    if (age < 16) return 8;
    if (age < 18) return 16;
    return 18;
}

// With 600 seconds banked, a lease of 300 and 1000 seconds since the mark, this gives 900: time
// beyond the lease isn't counted until a heartbeat renews it. A clock set back adds 0 instead of
// taking time away.
int64_t IdentityService::PlayedSeconds() const {
    if (!IsLoggedIn()) return 0;
    if (!beating_) return counted_;
    const int64_t since = std::max<int64_t>(0, (clock_.NowUnixMillis() - markMillis_) / 1000);
    return counted_ + std::min<int64_t>(since, leaseSeconds_);
}

void IdentityService::Bank() {
    // The total is taken before the mark moves; the other way round, the time since the last mark
    // would be lost.
    counted_ = PlayedSeconds();
    markMillis_ = clock_.NowUnixMillis();
    SaveCounters();
}

void IdentityService::SaveCounters() {
    if (kind_ == AccountKind::Guest) {
        // Capped at 1 << 30 so that the 64-bit count fits the stored int.
        prefs_.SetInt(kGuestSecondsKey, static_cast<int>(std::min<int64_t>(counted_, 1 << 30)));
    } else if (kind_ == AccountKind::Minor) {
        prefs_.SetString(kMinorDayKey, DateText(countedDay_));
        prefs_.SetInt(kMinorSecondsKey, static_cast<int>(std::min<int64_t>(counted_, 1 << 30)));
    }
}

void IdentityService::ContinueHeartbeat(const std::string& context, int duration) {
    Record("heartbeat", {context, std::to_string(duration)});
    ++heartbeats_;
    if (!IsLoggedIn()) return;  // a beat without a session counts nothing
    // Banks under the old lease before the new one is set, so a long new duration can't count time
    // that the old lease had left out.
    Bank();
    beating_ = true;
    // A duration of 0 stops the count until the next beat, and one beat can cover no more than an
    // hour.
    leaseSeconds_ = std::clamp(duration, 0, 3600);
    SaveCounters();
    RaiseJudgeTime(static_cast<int>(PlayedSeconds()));
}

void IdentityService::JudgePay(const std::string& context) {
    Record("judge-pay", {context});
    RaiseJudgePay(AgeCode());
}

void IdentityService::ReportExecution(const std::string& traceId, const std::string& ruleName, int64_t millis,
                                      const std::string& context) {
    Record("report", {traceId, ruleName, std::to_string(millis), context});
    // The player was sent offline: the next launch asks for a login again.
    prefs_.DeleteKey(kAccountKey);
    prefs_.DeleteKey(kBirthKey);
}

void IdentityService::ShowInfoPopup(const std::string& text) {
    Record("popup", {text});
    if (onPopup) onPopup(text);
}

// Like the other Raise methods, returns false and records nothing when there is no client or it
// has no handler for this call.
bool IdentityService::RaiseInstruction(const std::string& title, const std::string& msg, const std::string& content,
                                       int type, const std::string& traceId, const std::string& ruleName) {
    if (!client_ || !client_->onInstruction) return false;
    Record("instruction", {std::to_string(type), traceId, ruleName});
    client_->onInstruction(title, msg, content, type, traceId, ruleName);
    return true;
}

bool IdentityService::RaiseKickOff(const std::string& traceId, const std::string& ruleName) {
    if (!client_ || !client_->onKickOff) return false;
    Record("kickoff", {traceId, ruleName});
    client_->onKickOff(traceId, ruleName);
    return true;
}

bool IdentityService::RaiseMessage(const std::string& title, const std::string& msg, const std::string& context) {
    if (!client_ || !client_->onMessage) return false;
    Record("message", {title, msg, context});
    client_->onMessage(title, msg, context);
    return true;
}

bool IdentityService::RaiseJudgeTime(int duration) {
    if (!client_ || !client_->onJudgeTime) return false;
    Record("judge-time", {std::to_string(duration)});
    client_->onJudgeTime(duration);
    return true;
}

bool IdentityService::RaiseJudgePay(int ageCode) {
    if (!client_ || !client_->onJudgePay) return false;
    Record("judge-pay-result", {std::to_string(ageCode)});
    client_->onJudgePay(ageCode);
    return true;
}

int IdentityService::AddSessionListener(std::function<void(bool)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    // Ids count up and are not reused, so an old id can't remove a later listener.
    return nextListener_++;
}

void IdentityService::RemoveSessionListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void IdentityService::SetClient(AntiAddictionClient* client) { client_ = client; }

void IdentityService::Record(std::string name, std::vector<std::string> args) {
    // The journal entry is made first, because name and args are moved into calls_ below.
    if (EventJournal* journal = EventJournal::Current())
        journal->Record("service", {{"name", "identity " + name}, {"args", EventValue::Strings(args)}});
    calls_.push_back({std::move(name), std::move(args), clock_.NowUnixMillis()});
}

std::string IdentityService::NextTraceId() {
    char buf[48];
    // Gives ids like "ov-1700000000-3"; the serial keeps two ids made within one second apart.
    std::snprintf(buf, sizeof buf, "ov-%lld-%d", static_cast<long long>(clock_.NowUnixMillis() / 1000),
                  ++traceSerial_);
    return buf;
}

std::string IdentityService::TitleFor(const std::string& ruleName) const {
    const bool zh = Chinese();
    if (ruleName.rfind("guest", 0) == 0) return zh ? "实名认证提示" : "Real-name registration";
    return zh ? "健康游戏提示" : "Healthy gaming reminder";
}

std::string IdentityService::TextFor(const std::string& ruleName, int secondsLeft) const {
    const bool zh = Chinese();
    // Rounds up to whole minutes: 61 seconds left reads as 2 and 60 as 1.
    const std::string minutes = std::to_string((secondsLeft + 59) / 60);
    if (ruleName == "minor_outside_hours")
        return zh ? "根据国家相关规定，未成年人仅可在周五、周六、周日和法定节假日的20时至21时进行游戏。"
                    "当前为非游戏时段，您将被强制下线。"
                  : "Minors may play only from 20:00 to 21:00 on Fridays, weekends and public holidays. "
                    "You will now be logged out.";
    if (ruleName == "minor_time_up")
        return zh ? "您今日的游戏时间已用完，您将被强制下线。"
                  : "Your play time for today is used up, so you will be logged out.";
    if (ruleName == "minor_time_notice")
        return zh ? "您今日的游戏时间还剩余" + minutes + "分钟，请注意休息。"
                  : "You have " + minutes + " minutes of play left today. Remember to take a rest.";
    if (ruleName == "guest_trial_notice")
        return zh ? "您的游客体验时间还剩余" + minutes + "分钟，实名认证后可继续游戏。"
                  : "Your guest trial ends in " + minutes + " minutes. Register with your real name to play on.";
    // The real-name notice goes out without a text: the game has its own.
    return {};
}

// Must ask for waking under the same condition that lets LateUpdate work, or time limits would
// pass unnoticed while idle.
double IdentityService::IdleWait() const { return IsLoggedIn() && client_ && !enforced_ ? 1.0 : kNoWake; }

void IdentityService::LateUpdate() {
    if (!IsLoggedIn() || !client_ || enforced_) return;
    const LocalDateTime now = clock_.Now();
    if (kind_ == AccountKind::Minor && now.date != countedDay_) {
        // A new day starts a new allowance.
        Bank();
        // Bank has just saved the old day's total under the old date and moved the mark, so the
        // new day counts from now. Clearing the notices lets them be sent again.
        countedDay_ = now.date;
        counted_ = 0;
        noticesSent_.clear();
        SaveCounters();
    }
    if (kind_ == AccountKind::Minor) WarnOutsideCalendar(now);
    const Verdict v = rules_.Judge(kind_, now, PlayedSeconds());
    if (v.kind == Verdict::Kind::Allow) return;
    if (v.kind == Verdict::Kind::Notice) {
        // The verdict repeats at each check while the limit is near, so a rule's notice goes out
        // once per session, or once per day for a minor.
        if (std::find(noticesSent_.begin(), noticesSent_.end(), v.ruleName) != noticesSent_.end()) return;
        noticesSent_.push_back(v.ruleName);
    } else {
        // Set before the client is told, because its handler may log in again at once and Begin
        // clears the flag. Until then nothing more is judged.
        enforced_ = true;
        Bank();
    }
    RaiseInstruction(TitleFor(v.ruleName), TextFor(v.ruleName, v.secondsLeft), v.ruleName, v.type, NextTraceId(),
                     v.ruleName);
}

void IdentityService::WarnOutsideCalendar(const LocalDateTime& now) {
    // Warns once for each year, since LateUpdate calls this at each check of a minor's session.
    if (rules_.CalendarCovers(now.date) || warnedYears_.count(now.date.year)) return;
    warnedYears_.insert(now.date.year);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.date.year, now.date.month, now.date.day);
    const std::set<int>& years = rules_.settings().holidayYears;
    const std::string covered = years.empty()
                                    ? std::string("no year")
                                    : std::to_string(*years.begin()) + " to " + std::to_string(*years.rbegin());
    Log::Info(std::string("holidays: ") + date + " lies outside the holiday calendar (" + covered +
              "): no public holiday of " + std::to_string(now.date.year) +
              " is known, so minors play on their weekdays only; list that year's holidays in "
              "antiaddiction.holidays and the year in antiaddiction.holidayYears");
}

void IdentityService::Shutdown() {
    // Saves the time without logging out, so the stored session comes back at the next launch.
    if (IsLoggedIn()) Bank();
}

std::string IdentityService::StateJson() const {
    nlohmann::json s{{"loggedIn", IsLoggedIn()},
                     {"account", AccountKindName(kind_)},
                     {"ageCode", AgeCode()},
                     {"playSeconds", PlayedSeconds()},
                     {"heartbeats", heartbeats_},
                     {"antiAddiction", client_ != nullptr},
                     {"clock", clock_.NowText()}};
    // Reported for guests only, and held at 0 once the trial is used up.
    if (kind_ == AccountKind::Guest)
        s["trialSecondsLeft"] = std::max<int64_t>(0, rules_.settings().guestTrialSeconds - PlayedSeconds());
    return s.dump();
}

}  // namespace ov
