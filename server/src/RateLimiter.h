#pragma once
// Token buckets by key (a player, an address): each key may spend PERMINUTE requests a minute,
// BURST of them at once. Kept in this process's memory only; keys idle for long are forgotten,
// and the table never holds more than MAXKEYS (the oldest go first), so a flood of new keys
// cannot grow it.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perMinute, double burst, size_t maxKeys = 100000);
    /// Takes one token from KEY's bucket at NOW; false when it is empty.
    bool Allow(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    void Prune(Clock::time_point now);

    double perSecond_;
    double burst_;
    size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace board
