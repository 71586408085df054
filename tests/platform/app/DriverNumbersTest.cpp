// The driver's counts are read strictly: anything but plain digits within the documented bounds is
// refused with the reason, runs nothing, and marks the run failed.
#include <gtest/gtest.h>

#include "data/JsonDocument.h"
#include "platform/app/DriverFixture.h"

namespace ov::test {
namespace {

using DriverNumbersTest = DriverFixture;

// The lines all run on one driver and one engine, so a single refused command that still ran a
// frame would show in the frame count checked after the loop.
TEST_F(DriverNumbersTest, ACountThatIsNotPlainDigitsWithinTheBoundIsRefusedAndRunsNothing) {
    // These are answer prefixes in raw strings, where a backslash stays a backslash: they end in
    // the JSON-escaped quote that opens the echoed argument, and each case adds the argument and
    // the closing part. "frames -1" so expects an error ending in got \"-1\", and a bare "frames"
    // echoes an empty argument.
    const std::string frames = R"({"ok":false,"error":"frames takes a whole number from 0 to 1000000, got \")";
    const std::string seconds = R"({"ok":false,"error":"seconds takes a number from 0 to 7200, got \")";
    const std::string clock = R"({"ok":false,"error":"clock takes a whole number from 0 to 10000000000, got \")";
    struct Case {
        const char* line;
        std::string answer;
    } cases[] = {
        {"frames 1e12", frames + R"(1e12\""})"},
        {"frames 2147483648", frames + R"(2147483648\""})"},
        {"frames 99999999999999999999", frames + R"(99999999999999999999\""})"},
        {"frames 1000001", frames + R"(1000001\""})"},
        {"frames -1", frames + R"(-1\""})"},
        {"frames +3", frames + R"(+3\""})"},
        {"frames 3.0", frames + R"(3.0\""})"},
        {"frames 0x10", frames + R"(0x10\""})"},
        {"frames 1 2", frames + R"(1 2\""})"},
        {"frames", frames + R"(\""})"},
        {"seconds 1e30", seconds + R"(1e30\""})"},
        {"seconds 7200.5", seconds + R"(7200.5\""})"},
        {"seconds -0.5", seconds + R"(-0.5\""})"},
        {"seconds nan", seconds + R"(nan\""})"},
        {"seconds inf", seconds + R"(inf\""})"},
        {"seconds 1s", seconds + R"(1s\""})"},
        {"seconds 0x10", seconds + R"(0x10\""})"},
        {"seconds 0x1p4", seconds + R"(0x1p4\""})"},
        {"seconds 1e1", seconds + R"(1e1\""})"},
        {"seconds +1", seconds + R"(+1\""})"},
        {"seconds 1.5.5", seconds + R"(1.5.5\""})"},
        {"seconds .", seconds + R"(.\""})"},
        {"clock 0x10", clock + R"(0x10\""})"},
        {"clock 1e9", clock + R"(1e9\""})"},
        {"clock -1", clock + R"(-1\""})"},
        {"clock 10000000001", clock + R"(10000000001\""})"},
    };
    for (const Case& c : cases) EXPECT_EQ(driver_->Execute(c.line), c.answer) << c.line;
    EXPECT_EQ(engine().time().frameCount, 0u) << "no refused command ran a frame";
    EXPECT_TRUE(driver_->AnyFailed());
}

// The cases share one engine and their order matters, since each expected frame is the running
// total. "frames 007" is read as decimal 7; "seconds 0.025" adds 3 frames of 1/120 s, giving 10;
// "clock 1200" raises the number to 1210. A zero count is accepted and leaves the total as it was.
TEST_F(DriverNumbersTest, CountsUpToTheBoundRun) {
    struct Case {
        const char* line;
        long long frame;
    } cases[] = {{"frames 0", 0},   {"frames 007", 7},    {"seconds 0.025", 10},
                 {"seconds 0", 10}, {"clock 1200", 1210}, {"clock 0", 1210}};
    for (const Case& c : cases) {
        const JsonDocument answer = JsonDocument::Parse(driver_->Execute(c.line));
        EXPECT_TRUE(answer.Root().Get("ok").AsBool()) << c.line;
        EXPECT_EQ(answer.Root().Get("frame").AsInteger(), c.frame) << c.line;
    }
    EXPECT_FALSE(driver_->AnyFailed());
}

// Needs no fixture, because the parser is called without a driver object. Every row uses the
// bounds -100 to 100.
TEST(DriverParseDecimal, ReadsOnlyPlainDecimalsWithinItsBounds) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"16", true, 16},     {"0.025", true, 0.025}, {".5", true, 0.5},     {"2.", true, 2},
        {"-0.5", true, -0.5}, {"-", false, 0},        {"", false, 0},        {"0x10", false, 0},
        {"1e3", false, 0},    {"+1", false, 0},       {" 1", false, 0},      {"1 ", false, 0},
        {"nan", false, 0},    {"inf", false, 0},      {"--1", false, 0},     {"1,5", false, 0},
        {"100.5", false, 0},  // past the bound
    };
    for (const Case& c : cases) {
        // A marker that lies within the bounds but is no row's expected value: finding it
        // afterwards shows that a refused text left the output untouched. The value in a refused
        // row is therefore not used.
        double out = -7;
        EXPECT_EQ(Driver::ParseDecimal(c.text, -100, 100, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : -7) << c.text;
    }
}

// Each row brings its own bounds, so "1" is refused for lying below a minimum of 2. Eighteen nines
// still fit a 64-bit integer, whose largest value is about 9.22e18, while nineteen do not.
TEST(DriverParseWhole, ReadsOnlyDigitsWithinItsBounds) {
    struct Case {
        const char* text;
        long long min, max;
        bool ok;
        long long value;
    } cases[] = {
        {"0", 0, 5, true, 0},           {"5", 0, 5, true, 5},     {"6", 0, 5, false, 0},
        {"1", 2, 5, false, 0},          {"", 0, 5, false, 0},     {" 1", 0, 5, false, 0},
        {"999999999999999999", 0, 999999999999999999, true, 999999999999999999},
        {"9999999999999999999", 0, 999999999999999999, false, 0},  // would overflow
        {"1\xC2\xB2", 0, 100, false, 0},                            // a superscript is no digit
    };
    for (const Case& c : cases) {
        long long out = -1;
        EXPECT_EQ(Driver::ParseWhole(c.text, c.min, c.max, out), c.ok) << c.text;
        // The output is compared only after a success; this test sets no rule for what a refusal
        // leaves in it.
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace ov::test
