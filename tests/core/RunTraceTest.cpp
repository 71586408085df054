// The text form of a run's inputs: exact both ways, and anything else refused with a reason.
#include <gtest/gtest.h>

#include "core/RunTrace.h"

namespace {

// Checks the text form of a list of steps both ways: a run of equal values becomes a letter and a
// count, h for 1 and r for 0, so 1, 0 0 0, 1 1, 0 reads h1 r3 h2 r1, and an empty list and an
// empty text match.
TEST(RunTraceTest, EncodesRunsOfEqualStepsAndReadsThemBack) {
    RunTrace trace;
    trace.steps = {1, 0, 0, 0, 1, 1, 0};
    EXPECT_EQ(trace.Encode(), "h1 r3 h2 r1");
    const std::optional<RunTrace> back = RunTrace::Decode("h1 r3 h2 r1", 100, nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->steps, trace.steps);
    EXPECT_EQ(RunTrace{}.Encode(), "");
    ASSERT_TRUE(RunTrace::Decode("", 100, nullptr));
}

TEST(RunTraceTest, RefusesTextOfAnyOtherShape) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The 100 passed to Decode bounds the sum of the runs: h60 r41 makes 101 steps. The
    // twenty-digit count is 2^64 + 1, which would wrap to 1 in 64 bits.
    const Case cases[] = {
        {"h1  r2", "starts with h or r"},          {" h1", "starts with h or r"},     {"h1,r2", "one space"},     {"x3", "starts with h or r"},
        {"h1 h2", "same kind"},           {"h0", "whole number from 1"},     {"h01", "whole number from 1"},
        {"h", "whole number from 1"},     {"h-1", "whole number from 1"},    {"h1 r", "whole number from 1"},
        {"h1 ", "starts with h or r"},    {"h99999999", "whole number"},     {"h60 r41", "longer than the level"},
        {"h18446744073709551617", "whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(RunTrace::Decode(c.text, 100, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
