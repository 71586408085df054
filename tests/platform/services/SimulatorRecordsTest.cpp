// The service simulators note what they were asked for, and a game running for days asks them
// millions of times: each keeps its latest notes only, while still counting all of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/RecentList.h"
#include "services/Analytics.h"
#include "services/Haptics.h"

namespace ov::test {
namespace {

TEST(SimulatorRecords, TenThousandRequestsLeaveTheLatestOnesAndCountEveryOne) {
    Analytics analytics(std::filesystem::path(), nullptr);
    Haptics haptics;
    struct Case {
        const char* name;
        std::function<void(int)> ask;
        std::function<size_t()> kept;
        std::function<uint64_t()> total;
        std::function<std::string()> latest;
    };
    // The loop below knows neither simulator: each case wraps one in closures that capture it by
    // reference, so both must outlive the table. The loop counter goes into the note itself, which
    // lets the latest entry be recognised.
    const Case cases[] = {
        {"analytics events",
         [&](int i) {
             analytics.CustomEvent("level_fail", {{"n", std::to_string(i)}});
         },
         [&] { return analytics.Recorded().size(); }, [&] { return analytics.Recorded().Total(); },
         [&] { return analytics.Recorded().back().parameters.at("n"); }},
        {"haptic pulses", [&](int i) { haptics.PlayTransient(float(i % 100) / 100, 0.5f); },
         [&] { return haptics.Played().size(); }, [&] { return haptics.Played().Total(); },
         [&] { return std::to_string(int(haptics.Played().back().intensity * 100 + 0.5f)); }},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 10000; ++i) c.ask(i);
        EXPECT_EQ(c.kept(), RecentList<int>::kDefaultKeep) << c.name;
        EXPECT_EQ(c.total(), 10000u) << c.name;
        // A pulse carries only the counter modulo 100: the last i is 9999, 9999 % 100 = 99, played
        // as 0.99 and rounded back to 99.
        EXPECT_EQ(c.latest(), c.name == std::string("haptic pulses") ? "99" : "9999") << c.name;
    }
}

TEST(SimulatorRecords, TheEntriesSinceACountAreFoundAfterTheOldestWent) {
    RecentList<int> list(4);
    for (int i = 0; i < 3; ++i) list.push_back(i);
    const uint64_t mark = list.Total();  // 3
    for (int i = 3; i < 9; ++i) list.push_back(i);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.front(), 5);
    // Nine values went in and 5 to 8 are kept, so five are gone. The mark 3 points at a dropped
    // value and the index stops at 0; a count of 7 gives 7 - 5 = 2.
    EXPECT_EQ(list[list.IndexAfter(mark)], 5) << "the entries after the mark that are still kept";
    EXPECT_EQ(list.IndexAfter(7), 2u);
    EXPECT_EQ(list[list.IndexAfter(7)], 7);
    EXPECT_EQ(list.IndexAfter(9), 4u) << "nothing after the last";
    // Clearing drops the entries but not the count, so a mark taken earlier stays comparable.
    list.clear();
    EXPECT_EQ(list.IndexAfter(mark), 0u);
    EXPECT_EQ(list.Total(), 9u);
}

}  // namespace
}  // namespace ov::test
