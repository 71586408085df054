// The services' clock: its text form, the local calendar it reads, and that it runs with the
// engine's unscaled time once set.
#include <gtest/gtest.h>

#include "time/Time.h"
#include "services/ServiceClock.h"

namespace ov {
namespace {

// The first value is UTC milliseconds since 1970, the second the offset in minutes. 23:59:59-05:30
// on 29 February 2000 is 05:29:59 UTC on 1 March, with -330 kept beside it.
TEST(ServiceClockTest, ParsesTimesWithTheirOffset) {
    struct Case {
        const char* text;
        int64_t millis;
        int offset;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0, 0},
        {"1970-01-01T08:00:00+08:00", 0, 480},
        {"2026-12-25T20:10:00+08:00", 1798200600000, 480},
        {"2026-12-25T12:10:00Z", 1798200600000, 0},
        {"2000-02-29T23:59:59-05:30", 951888599000, -330},
    };
    for (const Case& c : cases) {
        const auto parsed = ServiceClock::Parse(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->first, c.millis) << c.text;
        EXPECT_EQ(parsed->second, c.offset) << c.text;
    }
}

// An offset or Z is required, with two digits for its hour. Dates must exist in the calendar, hour
// 24 is refused, and nothing may follow the time.
TEST(ServiceClockTest, RefusesTextsThatAreNoTime) {
    for (const char* text : {"", "2026-12-25", "2026-12-25T20:10:00", "2026-02-30T10:00:00Z", "2026-12-25T24:00:00Z",
                             "2026-12-25T20:10:00+8:00", "2026-12-25T20:10:00+15:00", "2026-12-25T20:10:00Z junk",
                             "20x6-12-25T20:10:00Z"})
        EXPECT_FALSE(ServiceClock::Parse(text).has_value()) << text;
}

// Weekdays count from Sunday as 0. The case before 1970 has a negative millisecond count, so the
// day must be rounded down: rounding toward zero would give 1 January 1970.
TEST(ServiceClockTest, ReadsTheLocalDateHourAndWeekday) {
    struct Case {
        const char* text;
        CivilDate date;
        int hour, weekday;
    } cases[] = {
        {"2026-12-25T20:10:00+08:00", {2026, 12, 25}, 20, 5},  // a Friday
        {"2026-12-26T23:59:59+08:00", {2026, 12, 26}, 23, 6},
        {"2026-12-27T00:30:00+08:00", {2026, 12, 27}, 0, 0},
        {"1969-12-31T23:00:00Z", {1969, 12, 31}, 23, 3},       // before 1970
    };
    for (const Case& c : cases) {
        ServiceClock clock;
        ASSERT_TRUE(clock.Set(c.text));
        const LocalDateTime t = clock.Now();
        EXPECT_EQ(t.date, c.date) << c.text;
        EXPECT_EQ(t.hour, c.hour) << c.text;
        EXPECT_EQ(t.weekday, c.weekday) << c.text;
        // Character 19 follows the seconds. A time given with Z comes back with +00:00, the others
        // come back unchanged.
        EXPECT_EQ(clock.NowText(), c.text[19] == 'Z' ? std::string(c.text, 19) + "+00:00" : std::string(c.text));
    }
}

TEST(ServiceClockTest, RunsWithUnscaledEngineTimeFromTheMomentItIsSet) {
    Time& time = Time::Current();
    // Time::Current is shared with other tests, so a copy is kept and put back at the end. The
    // ASSERT below comes before the first change, so leaving there needs no restoring.
    const Time saved = time;
    ServiceClock clock;
    ASSERT_TRUE(clock.Set("2026-12-25T20:59:00+08:00"));
    // 20:59:00 plus 61.5 seconds is 21:00:01.5. The text form drops the half second, while the
    // ticks keep it.
    time.unscaledTime += 61.5;
    time.time += 1000;  // scaled time does not move it
    EXPECT_EQ(clock.NowText(), "2026-12-25T21:00:01+08:00");
    // A tick is 100 nanoseconds, 10000 to the millisecond, counted here from 1970 in UTC.
    EXPECT_EQ(clock.NowUtcTicks(), (1798203540000 + 61500) * 10000);
    time = saved;
}

}  // namespace
}  // namespace ov
