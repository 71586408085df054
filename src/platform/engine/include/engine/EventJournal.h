#pragma once
// What the player would have heard, felt or seen happen (sounds, music, haptic pulses, toasts,
// analytics and service events), kept in order with the frame of each so that tests and the
// driver's `events` command can read it. A desktop plays no vibration and a headless run no
// sound: this is where they become visible.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ov {

class Time;

/// One field value: a string, a number, a bool or a list of strings.
class EventValue {
public:
    using Strings = std::vector<std::string>;
    EventValue(const char* s) : v_(std::string(s ? s : "")) {}
    EventValue(std::string s) : v_(std::move(s)) {}
    EventValue(std::string_view s) : v_(std::string(s)) {}
    EventValue(bool b) : v_(b) {}
    EventValue(int n) : v_(static_cast<double>(n)) {}
    EventValue(long n) : v_(static_cast<double>(n)) {}
    EventValue(long long n) : v_(static_cast<double>(n)) {}
    EventValue(unsigned n) : v_(static_cast<double>(n)) {}
    EventValue(unsigned long n) : v_(static_cast<double>(n)) {}
    EventValue(unsigned long long n) : v_(static_cast<double>(n)) {}
    EventValue(float n) : v_(static_cast<double>(n)) {}
    EventValue(double n) : v_(n) {}
    EventValue(Strings list) : v_(std::move(list)) {}

    const std::variant<std::string, double, bool, Strings>& Get() const { return v_; }
    /// The value as text when it is a string, else empty.
    std::string Text() const;
    bool operator==(const EventValue&) const = default;

private:
    std::variant<std::string, double, bool, Strings> v_;
};

/// Ordered (key, value) pairs; the order is the order of the members in the driver's answer.
using EventFields = std::vector<std::pair<std::string, EventValue>>;

struct JournalEvent {
    uint64_t frame = 0;
    std::string kind;
    EventFields fields;
    /// The value of field KEY, or null.
    const EventValue* Field(std::string_view key) const;
};

class EventJournal {
public:
    /// Events beyond this many undrained ones push the oldest out (counted in Dropped()).
    static constexpr size_t kCapacity = 10000;

    /// Stamps each event with CLOCK's frame count.
    explicit EventJournal(const Time& clock);
    /// The running engine's journal, or null when no engine runs (unit tests of a lone part).
    static EventJournal* Current();

    /// Adds one event of KIND ("sound", "music", "haptic", "toast", "analytics", "service").
    void Record(std::string_view kind, EventFields fields);
    /// Everything recorded since the last drain, oldest first; the journal is empty after.
    std::vector<JournalEvent> Drain();
    /// The undrained events, left in place.
    const std::deque<JournalEvent>& Pending() const { return events_; }
    /// Events pushed out since the last drain because nobody drained in time.
    uint64_t Dropped() const { return dropped_; }
    /// Events recorded since the journal began, drained or not: a mark to find the ones that
    /// came after it.
    uint64_t Recorded() const { return recorded_; }
    /// The undrained events recorded after MARK (an earlier Recorded()), oldest first.
    std::vector<JournalEvent> Since(uint64_t mark) const;

    /// EVENTS as the driver's JSON array: [{"frame":F,"kind":K,...fields}].
    static std::string ToJson(const std::vector<JournalEvent>& events);

private:
    const Time& clock_;
    std::deque<JournalEvent> events_;
    uint64_t dropped_ = 0;
    uint64_t recorded_ = 0;
};

}  // namespace ov
