/*
 * Turns an account kind, a local time and the seconds played into a verdict. Minors and guests
 * each get a remaining time, or an early enforcement when none is left; both then share the notice
 * check at the end. Other kinds keep the default verdict, Allow.
 */
#include "services/AntiAddictionRules.h"

#include <algorithm>

namespace ov {

bool AntiAddictionRules::IsMinorPlayDay(CivilDate date, int weekday) const {
    return settings_.minorWeekdays.count(weekday) > 0 || settings_.holidays.count(date) > 0;
}

Verdict AntiAddictionRules::Judge(AccountKind kind, const LocalDateTime& now, int64_t playedSeconds) const {
    Verdict v;
    int64_t left = 0;
    if (kind == AccountKind::Minor) {
        const int second = now.SecondOfDay();
        // Only the start is tested here; a time past the end makes the remainder below zero or
        // negative.
        if (!IsMinorPlayDay(now.date, now.weekday) || second < settings_.minorStartSecond) {
            v.kind = Verdict::Kind::Enforce;
            v.type = 2;
            v.ruleName = "minor_outside_hours";
            return v;
        }
        // The tighter limit wins. With the defaults, 20:30 and 1200 seconds played give min(1800,
        // 2400) = 1800, which is above the notice limit.
        left = std::min<int64_t>(settings_.minorEndSecond - second, settings_.minorDailySeconds - playedSeconds);
        if (left <= 0) {
            v.kind = Verdict::Kind::Enforce;
            v.type = 2;
            // Past the hour the player is outside it; inside it the day's allowance is spent.
            v.ruleName = second >= settings_.minorEndSecond ? "minor_outside_hours" : "minor_time_up";
            return v;
        }
    } else if (kind == AccountKind::Guest) {
        left = settings_.guestTrialSeconds - playedSeconds;
        if (left <= 0) {
            v.kind = Verdict::Kind::Enforce;
            v.type = 3;
            v.ruleName = "guest_trial_over";
            return v;
        }
    } else {
        return v;
    }
    if (left <= settings_.noticeSeconds) {
        v.kind = Verdict::Kind::Notice;
        v.type = 1;
        v.ruleName = kind == AccountKind::Minor ? "minor_time_notice" : "guest_trial_notice";
        v.secondsLeft = static_cast<int>(left);
    }
    return v;
}

}  // namespace ov
