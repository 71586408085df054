// Token buckets by key: a burst, then a steady rate, each key on its own, and a table that
// cannot grow past its bound however many keys come.
#include <gtest/gtest.h>

#include "RateLimiter.h"

namespace board::test {
namespace {

using Clock = RateLimiter::Clock;

TEST(RateLimiterTest, ABurstIsAllowedThenOneRequestPerIntervalAndEachKeyIsApart) {
    RateLimiter limiter(60, 3);  // one a second, three at once
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0)) << i;
    EXPECT_FALSE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("b", t0)) << "another key has its own bucket";
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(900)));
    EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::milliseconds(1100)));
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(1200)));
    // Idle long, the bucket is full again, and no fuller than the burst.
    const Clock::time_point later = t0 + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", later)) << i;
    EXPECT_FALSE(limiter.Allow("a", later));
}

TEST(RateLimiterTest, ManyNewKeysDoNotGrowTheTablePastItsBound) {
    RateLimiter limiter(1, 1, 100);
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(limiter.Allow("key" + std::to_string(i), t0 + std::chrono::milliseconds(i)));
    // The newest keys are still remembered as spent; the oldest were forgotten.
    EXPECT_FALSE(limiter.Allow("key999", t0 + std::chrono::milliseconds(1000)));
    EXPECT_TRUE(limiter.Allow("key0", t0 + std::chrono::milliseconds(1000)));
}

}  // namespace
}  // namespace board::test
