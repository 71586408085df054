#pragma once
// The national anti-addiction rules as the identity service applies them: minors play only in
// the evening hour of Fridays, weekends and public holidays; guests play a trial time and are
// then asked for their real name; adults play without limits. Pure: the service feeds it the
// clock and the counted play time.
#include <cstdint>
#include <set>
#include <string>

#include "services/ServiceClock.h"

namespace ov {

enum class AccountKind { None = 0, Adult = 1, Minor = 2, Guest = 3 };

struct AntiAddictionSettings {
    /// A guest's play time before the real-name notice, counted across launches.
    int guestTrialSeconds = 60 * 60;
    /// The hour minors may play, as seconds of the local day: [start, end).
    int minorStartSecond = 20 * 3600;
    int minorEndSecond = 21 * 3600;
    /// The most a minor plays in one day, inside the hour.
    int minorDailySeconds = 60 * 60;
    /// Weekdays (0 Sunday ... 6 Saturday) on which minors may play; holidays besides.
    std::set<int> minorWeekdays{5, 6, 0};
    std::set<CivilDate> holidays;
    /// The years whose public holidays `holidays` lists completely; a date of another year is
    /// judged by its weekday alone.
    std::set<int> holidayYears;
    /// How long before the end the type 1 notice comes.
    int noticeSeconds = 5 * 60;
};

/// Every rule a verdict names, notices and enforcements.
inline constexpr const char* kAntiAddictionRules[] = {"minor_outside_hours", "minor_time_up", "minor_time_notice",
                                                      "guest_trial_notice", "guest_trial_over"};

struct Verdict {
    enum class Kind { Allow, Notice, Enforce };
    Kind kind = Kind::Allow;
    /// Instruction type: 1 notice, 2 forced log-out, 3 real-name required.
    int type = 0;
    std::string ruleName;
    /// Seconds of play left (notices), or 0.
    int secondsLeft = 0;
};

class AntiAddictionRules {
public:
    explicit AntiAddictionRules(AntiAddictionSettings settings) : settings_(std::move(settings)) {}

    /// What applies to a player of KIND at NOW who has played PLAYED_SECONDS (today for a
    /// minor, in all for a guest).
    Verdict Judge(AccountKind kind, const LocalDateTime& now, int64_t playedSeconds) const;
    /// Whether DATE is a day on which minors may play.
    bool IsMinorPlayDay(CivilDate date, int weekday) const;
    /// Whether the holiday calendar covers DATE's year.
    bool CalendarCovers(CivilDate date) const { return settings_.holidayYears.count(date.year) > 0; }
    const AntiAddictionSettings& settings() const { return settings_; }

private:
    AntiAddictionSettings settings_;
};

}  // namespace ov
