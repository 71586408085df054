// The identity and anti-addiction settings: values from the configuration and the holiday list,
// and bad ones logged with the default kept.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>

#include "base/Log.h"
#include "services/IdentityService.h"
#include "services/ServiceConfig.h"

namespace ov {
namespace {

// Turns configuration text and holiday list text into anti-addiction settings and checks the
// resulting values and the log. Read is the common way in: it empties the captured log before
// reading the settings, so a test that takes the log afterwards sees only the messages of its
// latest Read. The tests go from the defaults through valid and bad values to the holiday list in
// the assets and the years the calendar covers.
AntiAddictionSettings Read(const std::string& config, const std::string& holidays = "") {
    Log::TakeCaptured();
    // The configuration object is gone once this statement ends; the settings are returned by
    // value and outlive it.
    return IdentityService::ReadSettings(*ServiceConfig::FromText(config, "test"), holidays);
}

TEST(IdentitySettingsTest, DefaultsAreTheNationalScheme) {
    const AntiAddictionSettings s = Read("{}");
    EXPECT_EQ(s.guestTrialSeconds, 3600);
    EXPECT_EQ(s.minorStartSecond, 20 * 3600);
    EXPECT_EQ(s.minorEndSecond, 21 * 3600);
    // Weekdays are numbered from Sunday as 0, so this is Friday, Saturday and Sunday.
    EXPECT_EQ(s.minorWeekdays, (std::set<int>{5, 6, 0}));
    EXPECT_TRUE(s.holidays.empty());
}

TEST(IdentitySettingsTest, TheConfigurationSetsTrialHoursDaysAndHolidays) {
    const AntiAddictionSettings s = Read(
        R"({"identity": {"guestTrialMinutes": 30},
            "antiaddiction": {"minorStart": "19:30", "minorEnd": "21:00", "noticeMinutes": 10,
                              "minorWeekdays": ["Sat", "Sun"], "holidays": ["2027-02-10"]}})",
        R"({"holidays": ["2026-10-01", "2026-10-02"]})");
    EXPECT_EQ(s.guestTrialSeconds, 1800);
    // Times of day are kept as seconds since midnight: 19:30 is 68400 + 1800 = 70200.
    EXPECT_EQ(s.minorStartSecond, 19 * 3600 + 1800);
    EXPECT_EQ(s.noticeSeconds, 600);
    // The configured days replace the default set, so Friday is gone. Holidays behave differently:
    // the dates of the list and of the configuration are joined.
    EXPECT_EQ(s.minorWeekdays, (std::set<int>{6, 0}));
    EXPECT_EQ(s.holidays, (std::set<CivilDate>{{2026, 10, 1}, {2026, 10, 2}, {2027, 2, 10}}));
}

TEST(IdentitySettingsTest, BadValuesAreLoggedAndKeepTheirDefaults) {
    // Each row has one fault. "22:00" is a valid time by itself, but it lies after the default end
    // of 21:00, so the start is rejected as well. "Friday" fails because days are given in short
    // form, like "Sat".
    struct Row {
        const char* config;
        const char* holidays;
        const char* logged;
    } rows[] = {
        {R"({"identity": {"guestTrialMinutes": -5}})", "", "identity.guestTrialMinutes"},
        {R"({"identity": {"guestTrialMinutes": "sixty"}})", "", "guestTrialMinutes"},
        {R"({"antiaddiction": {"minorStart": "8pm"}})", "", "antiaddiction.minorStart"},
        {R"({"antiaddiction": {"minorStart": "22:00"}})", "", "minorEnd must come after minorStart"},
        {R"({"antiaddiction": {"minorWeekdays": ["Friday"]}})", "", "minorWeekdays"},
        {"{}", R"({"holidays": ["2026-02-30", "2026-10-01"]})", "holidays: a holiday is not"},
        {"{}", "not json", "no public holidays are known"},
    };
    for (const Row& row : rows) {
        const AntiAddictionSettings s = Read(row.config, row.holidays);
        EXPECT_NE(Log::TakeCaptured().find(row.logged), std::string::npos) << row.config << row.holidays;
        EXPECT_EQ(s.guestTrialSeconds, 3600);
        EXPECT_EQ(s.minorStartSecond, 20 * 3600);
        EXPECT_EQ(s.minorEndSecond, 21 * 3600);
        EXPECT_EQ(s.minorWeekdays, (std::set<int>{5, 6, 0}));
        // One bad date does not discard the list: 2026-02-30 is dropped and 2026-10-01 stays. The
        // other rows supply no valid holiday.
        EXPECT_LE(s.holidays.size(), 1u);
    }
}

TEST(IdentitySettingsTest, TheShippedHolidayListReads) {
    std::ifstream in(std::string(ORVANTIS_SOURCE_ASSETS) + "/Config/holidays.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // If the file could not be opened, the text would be empty and the checks for known dates
    // below would fail.
    const AntiAddictionSettings s = Read("{}", text);
    EXPECT_EQ(Log::TakeCaptured().find("holiday"), std::string::npos);
    EXPECT_TRUE(s.holidays.count({2026, 10, 1}));
    EXPECT_GE(s.holidays.size(), 20u);
    // The calendar has to be extended each year: this fails once it no longer covers the year
    // after the machine's, as the game's log would say at the first minor's login.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900.
    const int year = utc.tm_year + 1900;
    // The outcome depends on the machine's clock: run in 2026, the loop asks for 2026 and 2027.
    for (int y : {year, year + 1}) {
        EXPECT_TRUE(s.holidayYears.count(y)) << "Config/holidays.json does not cover " << y;
        EXPECT_TRUE(s.holidays.count({y, 1, 1})) << "New Year's Day " << y;
        EXPECT_TRUE(s.holidays.count({y, 10, 1})) << "National Day " << y;
    }
}

TEST(IdentitySettingsTest, TheSettingsExtendTheCalendarByDatesAndYears) {
    const AntiAddictionSettings s = Read(R"({"antiaddiction": {"holidays": ["2029-01-01"], "holidayYears": [2029]}})",
                                         R"({"years": [2026], "holidays": ["2026-10-01"]})");
    // The years named in the list and in the configuration are joined, just like the dates.
    EXPECT_EQ(s.holidayYears, (std::set<int>{2026, 2029}));
    EXPECT_EQ(s.holidays, (std::set<CivilDate>{{2026, 10, 1}, {2029, 1, 1}}));
    const AntiAddictionRules rules(s);
    // Coverage goes by the year alone: 1 June 2029 is no holiday but its year is listed, while
    // 2027 is listed nowhere.
    EXPECT_TRUE(rules.CalendarCovers({2029, 6, 1}));
    EXPECT_FALSE(rules.CalendarCovers({2027, 6, 1}));
    // Years that are no years are logged and skipped.
    const AntiAddictionSettings bad =
        Read(R"({"antiaddiction": {"holidayYears": [20.5, 1000]}})", R"({"years": ["2026"], "holidays": []})");
    // None of the three is accepted: 20.5 is not whole, 1000 is whole but still refused, and
    // "2026" is text rather than a number.
    EXPECT_TRUE(bad.holidayYears.empty());
}

}  // namespace
}  // namespace ov
