/*
 * Refills buckets lazily: Allow credits the time since a key's last call, then spends a token, so
 * no timer runs. One mutex guards the table, and Prune relies on Allow holding it.
 */
#include "RateLimiter.h"

#include <algorithm>

namespace board {

// A burst below 1 could never hold the whole token Allow asks for.
RateLimiter::RateLimiter(double perMinute, double burst, size_t maxKeys)
    : perSecond_(perMinute / 60.0), burst_(std::max(1.0, burst)), maxKeys_(std::max<size_t>(1, maxKeys)) {}

void RateLimiter::Prune(Clock::time_point now) {
    // A bucket that has refilled completely says nothing a new one would not.
    const double refill = perSecond_ > 0 ? burst_ / perSecond_ : 3600;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (std::chrono::duration<double>(now - it->second.last).count() >= refill)
            it = buckets_.erase(it);
        else
            ++it;
    }
    // Stops one below the limit, leaving room for the key Allow is about to add.
    while (buckets_.size() >= maxKeys_) {
        auto oldest = std::min_element(buckets_.begin(), buckets_.end(),
                                       [](const auto& a, const auto& b) { return a.second.last < b.second.last; });
        buckets_.erase(oldest);
    }
}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) Prune(now);
        it = buckets_.emplace(key, Bucket{burst_, now}).first;
    }
    Bucket& b = it->second;
    const double elapsed = std::chrono::duration<double>(now - b.last).count();
    // At 60 a minute and burst 5, a bucket at 0.5 holds 2.5 after two seconds and stops at 5.
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * perSecond_);
    b.last = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

}  // namespace board
