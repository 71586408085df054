// The rules for minors and guests: when each may play, the notice before the end and the
// forced log-out.
#include <gtest/gtest.h>

#include "services/AntiAddictionRules.h"

namespace ov {
namespace {

// Parse gives UTC milliseconds and the offset written in the text. The offset is dropped here and
// 480 minutes, UTC+8, is used for the calendar fields instead. The text has to be a valid time,
// since the optional is dereferenced unchecked.
LocalDateTime At(const char* text) { return ServiceClock::ToLocal(ServiceClock::Parse(text)->first, 480); }

// Relies on the default hours, weekdays, notice and allowance, so a changed default shows up here.
// The evening includes 20:00:00 and excludes 21:00:00, and the notice covers its last 300 seconds:
// 20:54:59 is still allowed, 20:55:00 is not.
TEST(AntiAddictionRulesTest, MinorsPlayOnlyTheEveningHourOfFridaysWeekendsAndHolidays) {
    AntiAddictionSettings settings;
    settings.holidays.insert({2026, 10, 7});  // a Wednesday
    const AntiAddictionRules rules(settings);
    struct Case {
        const char* time;
        int64_t played;
        Verdict::Kind kind;
        int type;
        const char* rule;
    } cases[] = {
        {"2026-12-25T20:00:00+08:00", 0, Verdict::Kind::Allow, 0, ""},                       // Friday
        {"2026-12-26T20:30:00+08:00", 1800, Verdict::Kind::Allow, 0, ""},                    // Saturday
        {"2026-12-27T20:54:59+08:00", 0, Verdict::Kind::Allow, 0, ""},                       // Sunday
        {"2026-12-27T20:55:00+08:00", 0, Verdict::Kind::Notice, 1, "minor_time_notice"},
        {"2026-12-27T20:59:59+08:00", 0, Verdict::Kind::Notice, 1, "minor_time_notice"},
        {"2026-12-27T21:00:00+08:00", 0, Verdict::Kind::Enforce, 2, "minor_outside_hours"},
        {"2026-12-26T19:59:59+08:00", 0, Verdict::Kind::Enforce, 2, "minor_outside_hours"},
        {"2026-12-24T20:30:00+08:00", 0, Verdict::Kind::Enforce, 2, "minor_outside_hours"},  // Thursday
        {"2026-12-28T20:30:00+08:00", 0, Verdict::Kind::Enforce, 2, "minor_outside_hours"},  // Monday
        {"2026-10-07T20:30:00+08:00", 0, Verdict::Kind::Allow, 0, ""},                       // holiday
        {"2026-10-08T20:30:00+08:00", 0, Verdict::Kind::Enforce, 2, "minor_outside_hours"},
        {"2026-12-26T20:30:00+08:00", 3600, Verdict::Kind::Enforce, 2, "minor_time_up"},     // allowance spent
        {"2026-12-26T20:10:00+08:00", 3360, Verdict::Kind::Notice, 1, "minor_time_notice"},
    };
    for (const Case& c : cases) {
        // Clock and play time are separate limits and the nearer one decides. At 20:10 on Saturday
        // the evening has 50 minutes left, yet 3360 seconds played already bring the notice.
        const Verdict v = rules.Judge(AccountKind::Minor, At(c.time), c.played);
        EXPECT_EQ(v.kind, c.kind) << c.time;
        EXPECT_EQ(v.type, c.type) << c.time;
        EXPECT_EQ(v.ruleName, c.rule) << c.time;
    }
}

// With a trial of 600 seconds and a notice of 60, the notice starts at 600 - 60 = 540 seconds
// played and log-out comes at exactly 600. Type 3 sets the guest's log-out apart from the type 2
// that minors get.
TEST(AntiAddictionRulesTest, GuestsPlayTheirTrialThenNeedTheirRealName) {
    AntiAddictionSettings settings;
    settings.guestTrialSeconds = 600;
    settings.noticeSeconds = 60;
    const AntiAddictionRules rules(settings);
    struct Case {
        int64_t played;
        Verdict::Kind kind;
        int type;
        // Expected secondsLeft, which counts down during the notice: 600 - 599 leaves 1. It is 0
        // while play is allowed, so 0 alone does not mean that the time is up.
        int left;
    } cases[] = {
        {0, Verdict::Kind::Allow, 0, 0},
        {539, Verdict::Kind::Allow, 0, 0},
        {540, Verdict::Kind::Notice, 1, 60},
        {599, Verdict::Kind::Notice, 1, 1},
        {600, Verdict::Kind::Enforce, 3, 0},
        {100000, Verdict::Kind::Enforce, 3, 0},
    };
    // Any hour of any day: a guest's limit is the trial alone.
    for (const char* time : {"2026-12-24T03:00:00+08:00", "2026-12-26T20:30:00+08:00"}) {
        for (const Case& c : cases) {
            const Verdict v = rules.Judge(AccountKind::Guest, At(time), c.played);
            EXPECT_EQ(v.kind, c.kind) << c.played;
            EXPECT_EQ(v.type, c.type) << c.played;
            EXPECT_EQ(v.secondsLeft, c.left) << c.played;
        }
    }
}

// A night hour, a Monday and a million seconds played would each stop a minor, so an Allow shows
// that neither limit reaches adults.
TEST(AntiAddictionRulesTest, AdultsPlayWithoutLimits) {
    const AntiAddictionRules rules{AntiAddictionSettings{}};
    for (const char* time : {"2026-12-24T03:00:00+08:00", "2026-12-28T21:30:00+08:00"})
        EXPECT_EQ(rules.Judge(AccountKind::Adult, At(time), 1000000).kind, Verdict::Kind::Allow) << time;
}

}  // namespace
}  // namespace ov
