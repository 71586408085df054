#pragma once
// A local identity and anti-addiction service: real-name and guest login, the login session kept
// across launches, the play time counted from the game's heartbeats, payment judgement by age,
// execution reports, and the rules for minors and guests judged on the service clock. The game
// reaches it through two components: IdentityCore (login UI, login and logout events) and
// AntiAddictionClient (the five event slots and the server calls).
//
// Of a resident ID number only the birth date is kept; the number and the name are checked and
// dropped, never logged, stored or shown again.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/RecentList.h"
#include "engine/Subsystem.h"
#include "services/AntiAddictionRules.h"

namespace ov {

class AntiAddictionClient;
class Prefs;
class ServiceConfig;

class IdentityService : public Subsystem {
public:
    /// One server call or event, kept for the driver and tests (newest last).
    struct Call {
        std::string name;  // "heartbeat", "judge-pay", "report", "popup", "instruction", ...
        std::vector<std::string> args;
        int64_t unixMillis = 0;  // service clock when it happened
    };

    IdentityService(Prefs& prefs, ServiceClock& clock, AntiAddictionSettings settings = {});
    ~IdentityService() override;

    /// Reads the "identity" and "antiaddiction" settings and the holiday list file's text; bad
    /// values are logged and keep their defaults.
    static AntiAddictionSettings ReadSettings(const ServiceConfig& config, const std::string& holidaysFileText);

    // Login. Each successful login raises the login listeners; a login while logged in first
    // logs the current player out.
    /// Checks NAME and ID_NUMBER; on success logs in as adult or minor by the birth date.
    /// Otherwise PHRASE gets the localization phrase that tells the player why.
    bool LoginRealName(const std::string& name, const std::string& idNumber, std::string* phrase);
    void LoginGuest();
    /// A player of KIND and AGE without a form (driver); AGE is ignored for guests.
    void LoginAs(AccountKind kind, int age);
    void Logout();
    bool IsLoggedIn() const { return kind_ != AccountKind::None; }
    AccountKind Kind() const { return kind_; }
    /// Age in whole years on the service clock's date; -1 when unknown (guest, nobody).
    int Age() const;
    /// The age-bracket code of the payment judgement: 1 [0,8), 8 [8,16), 16 [16,18), 18 adult,
    /// -1 unknown.
    int AgeCode() const;
    /// Seconds counted for the current player: today's for a minor, the trial's for a guest,
    /// this session's for an adult; includes the time since the last heartbeat.
    int64_t PlayedSeconds() const;

    /// Hears every login (true) and logout (false), after the state changed; the id removes it.
    int AddSessionListener(std::function<void(bool loggedIn)> listener);
    void RemoveSessionListener(int id);

    // Server calls of the anti-addiction client.
    void ContinueHeartbeat(const std::string& context, int duration);
    void JudgePay(const std::string& context);
    void ReportExecution(const std::string& traceId, const std::string& ruleName, int64_t millis,
                         const std::string& context);
    void ShowInfoPopup(const std::string& text);

    // Events, delivered to the registered client's slots (false when no client listens).
    bool RaiseInstruction(const std::string& title, const std::string& msg, const std::string& content, int type,
                          const std::string& traceId, const std::string& ruleName);
    bool RaiseKickOff(const std::string& traceId, const std::string& ruleName);
    bool RaiseMessage(const std::string& title, const std::string& msg, const std::string& context);
    bool RaiseJudgeTime(int duration);
    bool RaiseJudgePay(int ageCode);

    /// The client on the anti-addiction object (set while it lives, under PIPL).
    void SetClient(AntiAddictionClient* client);
    AntiAddictionClient* Client() const { return client_; }

    const RecentList<Call>& Calls() const { return calls_; }
    const AntiAddictionRules& rules() const { return rules_; }
    ServiceClock& clock() { return clock_; }
    /// The state for `service state`: logged in, kind, age code, play time, heartbeats.
    std::string StateJson() const;
    /// Popups shown, for the client's overlay: the client reads and clears.
    std::function<void(const std::string&)> onPopup;

    /// Phase 4: judges the rules for the logged-in player once a frame.
    void LateUpdate() override;
    /// A logged-in player's time is judged against the clock about once a second.
    double IdleWait() const override;
    /// Banks the play time at the end of the run.
    void Shutdown() override;

    /// The title and the text of the instruction a rule sends, in the game's language (Chinese,
    /// or English for every other); SECONDSLEFT for the notices that count down. The real-name
    /// rule sends no text: the game shows its own.
    std::string TitleFor(const std::string& ruleName) const;
    std::string TextFor(const std::string& ruleName, int secondsLeft) const;

private:
    void Begin(AccountKind kind, std::optional<CivilDate> birth, bool remember);
    void Bank();
    void SaveCounters();
    void Record(std::string name, std::vector<std::string> args);
    std::string NextTraceId();
    /// One log line a run for each year outside the holiday calendar that a minor's day falls in.
    void WarnOutsideCalendar(const LocalDateTime& now);

    Prefs& prefs_;
    ServiceClock& clock_;
    AntiAddictionRules rules_;
    AntiAddictionClient* client_ = nullptr;
    AccountKind kind_ = AccountKind::None;
    std::optional<CivilDate> birth_;
    int64_t counted_ = 0;        // banked seconds of the current counter
    int64_t markMillis_ = 0;     // last heartbeat or login on the service clock
    int leaseSeconds_ = 300;     // how long after a heartbeat play still counts
    CivilDate countedDay_;       // a minor's counter belongs to this day
    bool beating_ = false;       // logged in: time counts, for a lease after the last beat
    bool enforced_ = false;      // an enforcement went out this session
    std::vector<std::string> noticesSent_;
    std::set<int> warnedYears_;
    int heartbeats_ = 0;
    int traceSerial_ = 0;
    RecentList<Call> calls_;
    std::vector<std::pair<int, std::function<void(bool)>>> listeners_;
    int nextListener_ = 1;
};

const char* AccountKindName(AccountKind kind);

}  // namespace ov
