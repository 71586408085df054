#pragma once
// The wall clock the outside services judge by (play hours, execution report times). It starts
// at the machine's time, or at a time the driver or the settings give, and from then on runs with
// the engine's unscaled time, so a headless run sees exactly the same instants every time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Subsystem.h"
#include "services/ResidentId.h"

namespace ov {

/// A moment as read on a clock at some UTC offset.
struct LocalDateTime {
    CivilDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    /// 0 Sunday, 1 Monday, ... 6 Saturday.
    int weekday = 0;
    int SecondOfDay() const { return hour * 3600 + minute * 60 + second; }
};

class ServiceClock : public Subsystem {
public:
    /// Starts at the machine's time, read as China standard time (UTC+08:00).
    ServiceClock();
    ~ServiceClock() override;

    /// Sets the clock to UNIX_MILLIS (milliseconds since 1970-01-01 UTC) shown at OFFSET_MINUTES.
    void Set(int64_t unixMillis, int offsetMinutes);
    /// Reads "YYYY-MM-DDTHH:MM:SS+HH:MM" (or a final "Z") and sets the clock; false when the text
    /// is not such a time.
    bool Set(std::string_view text);

    int64_t NowUnixMillis() const;
    /// Now as 100-nanosecond ticks since 1970-01-01 00:00:00 UTC.
    int64_t NowUtcTicks() const { return NowUnixMillis() * 10000; }
    int OffsetMinutes() const { return offsetMinutes_; }
    /// Now at the clock's offset.
    LocalDateTime Now() const { return ToLocal(NowUnixMillis(), offsetMinutes_); }
    /// Now written as "YYYY-MM-DDTHH:MM:SS+HH:MM".
    std::string NowText() const;

    static LocalDateTime ToLocal(int64_t unixMillis, int offsetMinutes);
    /// Parses the text form; the result is (unix millis, offset minutes).
    static std::optional<std::pair<int64_t, int>> Parse(std::string_view text);
    static int64_t DaysFromCivil(CivilDate date);
    static CivilDate CivilFromDays(int64_t days);

private:
    double EngineSeconds() const;

    int64_t baseMillis_ = 0;
    double baseEngineSeconds_ = 0;
    int offsetMinutes_ = 8 * 60;
};

}  // namespace ov
