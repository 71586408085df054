// The plain singleton: one instance on first use, also when many threads ask at once.
#include "foundation/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Atomic, because if the singleton failed several constructors could count at the same moment.
std::atomic<int> g_constructed{0};

class SlowService : public Singleton<SlowService> {
public:
    SlowService() {
        ++g_constructed;
        // Widen the window in which a second thread could slip past the check.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int value = 42;
};

std::atomic<int> g_attempts{0};

class FlakyService : public Singleton<FlakyService> {
public:
    FlakyService() {
        // The increment yields the old value: the first construction sees 0 and throws, the second
        // sees 1 and succeeds.
        if (g_attempts++ == 0) throw std::runtime_error("first construction fails");
    }
};

TEST(SingletonTest, ConcurrentFirstAccessesConstructExactlyOneInstance) {
    constexpr int kThreads = 32;
    std::latch start(kThreads);
    // Sized before the threads start, so each one writes only its own slot and needs no lock.
    std::vector<SlowService*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Holds every thread until all 32 have arrived, so that the first accesses fall
            // together.
            start.arrive_and_wait();
            seen[i] = SlowService::Instance();
        });
    }
    // The slots may be read only after every join.
    for (auto& t : threads) t.join();
    EXPECT_EQ(g_constructed.load(), 1);
    for (SlowService* s : seen) EXPECT_EQ(s, seen[0]);
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0]->value, 42);
    EXPECT_EQ(SlowService::Instance(), seen[0]);
    EXPECT_EQ(g_constructed.load(), 1);
}

TEST(SingletonTest, AFailedConstructionStoresNothingAndTheNextAccessTriesAgain) {
    EXPECT_THROW(FlakyService::Instance(), std::runtime_error);
    FlakyService* second = FlakyService::Instance();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(FlakyService::Instance(), second);
    // One failed and one successful construction; the third access found the stored instance and
    // constructed nothing.
    EXPECT_EQ(g_attempts.load(), 2);
}

}  // namespace
