/*
 * Derives the current time from a base instant plus the engine seconds elapsed since that base was
 * taken. The constructor and Set always store both halves together, and reading the clock changes
 * nothing. The offset affects only how an instant is displayed, never the instant itself. The
 * static conversions between instants, calendar dates and text share floor division, so moments
 * before 1970 work as well.
 */
#include "services/ServiceClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "time/Time.h"

namespace ov {
namespace {

// Rounds towards minus infinity where C++ division truncates towards zero: FloorDiv(-1, 1000) is
// -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads exactly n digits, with no sign or space allowed. After a failure out may hold a partial
// value.
bool ReadDigits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

ServiceClock::ServiceClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    baseMillis_ = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    baseEngineSeconds_ = EngineSeconds();
}

ServiceClock::~ServiceClock() = default;

double ServiceClock::EngineSeconds() const { return Time::Current().unscaledTime; }

void ServiceClock::Set(int64_t unixMillis, int offsetMinutes) {
    baseMillis_ = unixMillis;
    // Taken again with every new base; otherwise the engine time that had passed before the call
    // would be added to the new instant.
    baseEngineSeconds_ = EngineSeconds();
    offsetMinutes_ = offsetMinutes;
}

bool ServiceClock::Set(std::string_view text) {
    const auto parsed = Parse(text);
    // Text that doesn't parse leaves the clock running as it was.
    if (!parsed) return false;
    Set(parsed->first, parsed->second);
    return true;
}

int64_t ServiceClock::NowUnixMillis() const {
    // Part milliseconds are dropped: 1.2345 elapsed seconds add 1234.
    return baseMillis_ + static_cast<int64_t>(std::floor((EngineSeconds() - baseEngineSeconds_) * 1000.0));
}

std::string ServiceClock::NowText() const {
    const LocalDateTime t = Now();
    // The sign is printed separately because an offset of -30 minutes has zero hours, which would
    // lose the minus; it comes out as -00:30.
    const int off = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.date.year, t.date.month,
                  t.date.day, t.hour, t.minute, t.second, offsetMinutes_ < 0 ? '-' : '+', off / 60, off % 60);
    return buf;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t ServiceClock::DaysFromCivil(CivilDate d) {
    // Years are counted from March, so January and February belong to the previous one and the
    // leap day falls at its end.
    const int64_t y = d.year - (d.month <= 2);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 0 and 1 April gives 31.
    const int64_t doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

CivilDate ServiceClock::CivilFromDays(int64_t z) {
    // Inverse of DaysFromCivil: the shift moves day 0 to 0000-03-01, the start of an era.
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so 10 is January, and the year then goes up by one in the
    // result.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

LocalDateTime ServiceClock::ToLocal(int64_t unixMillis, int offsetMinutes) {
    // One millisecond before the epoch at +08:00 is second -1 + 28800 = 28799, that is 07:59:59 on
    // 1970-01-01.
    const int64_t localSeconds = FloorDiv(unixMillis, 1000) + int64_t(offsetMinutes) * 60;
    const int64_t days = FloorDiv(localSeconds, 86400);
    const int64_t secondOfDay = localSeconds - days * 86400;
    LocalDateTime t;
    t.date = CivilFromDays(days);
    t.hour = static_cast<int>(secondOfDay / 3600);
    t.minute = static_cast<int>(secondOfDay % 3600 / 60);
    t.second = static_cast<int>(secondOfDay % 60);
    // Adding 11 (4 for Thursday plus 7) keeps the sum positive for negative days: day -1 gives 10
    // % 7 = 3, Wednesday.
    t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

std::optional<std::pair<int64_t, int>> ServiceClock::Parse(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS then Z or +HH:MM / -HH:MM
    CivilDate d;
    int h = 0, mi = 0, se = 0;
    // The length test comes first so that every fixed index up to s[19] exists. A space is
    // accepted in place of the T.
    if (s.size() < 20 || !ReadDigits(s, 0, 4, d.year) || s[4] != '-' || !ReadDigits(s, 5, 2, d.month) ||
        s[7] != '-' || !ReadDigits(s, 8, 2, d.day) || (s[10] != 'T' && s[10] != ' ') || !ReadDigits(s, 11, 2, h) ||
        s[13] != ':' || !ReadDigits(s, 14, 2, mi) || s[16] != ':' || !ReadDigits(s, 17, 2, se))
        return std::nullopt;
    if (!ResidentId::IsValidDate(d) || h > 23 || mi > 59 || se > 59) return std::nullopt;
    int offset = 0;
    if (s.size() == 20 && s[19] == 'Z') {
        offset = 0;
    } else {
        int oh = 0, om = 0;
        if (s.size() != 25 || (s[19] != '+' && s[19] != '-') || !ReadDigits(s, 20, 2, oh) || s[22] != ':' ||
            !ReadDigits(s, 23, 2, om) || oh > 14 || om > 59)
            return std::nullopt;
        // The sign covers hours and minutes alike: -03:30 becomes -210.
        offset = (oh * 60 + om) * (s[19] == '-' ? -1 : 1);
    }
    const int64_t local = DaysFromCivil(d) * 86400 + h * 3600 + mi * 60 + se;
    // The offset is subtracted to get back to UTC: 1970-01-01T08:00:00+08:00 gives 28800 - 480 *
    // 60 = 0.
    return std::make_pair((local - int64_t(offset) * 60) * 1000, offset);
}

}  // namespace ov
