// The stored form of a ghost: read back bit for bit, and damaged text gives no ghost at all.
#include "core/GhostRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Builds the ghost both tests start from: 51 poses and rising splits, the last equal to the total
// of 1234 ticks. The steps of 0.0173 and 0.1 have no exact binary form, so a text form that rounds
// would show.
GhostRun Sample() {
    GhostRun run;
    run.ticks = 1234;
    run.splits = {400, 800, 1234};
    for (int i = 0; i < 50; ++i) run.poses.push_back({{-9.0f + 0.0173f * i, 0.54f - 0.003f * i * i}, 0.1f * i});
    // Negative zero loses its sign and 1e-30 becomes 0 if written with a fixed number of decimals.
    run.poses.push_back({{-0.0f, 1e-30f}, -179.99f});
    return run;
}

// Compares bytes because == takes -0.0f and 0.0f as equal.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(GhostRunTest, TheTextFormReadsBackBitForBit) {
    const GhostRun run = Sample();
    const std::optional<GhostRun> back = GhostRun::Decode(run.Encode());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->ticks, run.ticks);
    EXPECT_EQ(back->splits, run.splits);
    // Must stop the test on a mismatch, as the loop indexes both lists by the same i.
    ASSERT_EQ(back->poses.size(), run.poses.size());
    for (size_t i = 0; i < run.poses.size(); ++i) {
        EXPECT_TRUE(SameBits(back->poses[i].position.x, run.poses[i].position.x)) << i;
        EXPECT_TRUE(SameBits(back->poses[i].position.y, run.poses[i].position.y)) << i;
        EXPECT_TRUE(SameBits(back->poses[i].rotation, run.poses[i].rotation)) << i;
    }
}

TEST(GhostRunTest, DamagedTextGivesNoGhost) {
    // The cases cut this text by position: six characters of "ghost1", then ticks and splits, each
    // closed by a semicolon, and the poses after the last one.
    const std::string good = Sample().Encode();
    GhostRun withNan = Sample();
    withNan.poses[3].position.x = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another version", "ghost9" + good.substr(6)},
        {"cut inside a pose", good.substr(0, good.size() - 5)},
        {"no poses", "ghost1;100;50;"},
        {"zero time", "ghost1;0;;" + good.substr(good.rfind(';') + 1)},
        {"a split after the end", "ghost1;10;400;" + good.substr(good.rfind(';') + 1)},
        {"not hex", good.substr(0, good.size() - 8) + "zzzzzzzz"},
        {"not a number", withNan.Encode()},
        {"garbage", "\x01\xff;;;"},
        {"more splits than any level has", "ghost1;1000;" + [] {
             // Gives 257 splits, 0 to 256, all below the time of 1000, so none lies after the end.
             std::string s;
             for (int i = 0; i <= 256; ++i) s += (i ? ",": "") + std::to_string(i);
             return s;
         }() + ";" + good.substr(good.rfind(';') + 1)},
        {"a time past the largest int", "ghost1;2147483648;;" + good.substr(good.rfind(';') + 1)},
        {"a pose of a sign and seven digits", good.substr(0, good.size() - 8) + "-0000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(GhostRun::Decode(c.text).has_value());
    }
}

}  // namespace
