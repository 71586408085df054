// The leaderboard name rule: what a player may type, and why anything else is refused.
#include <gtest/gtest.h>

#include "core/DisplayName.h"

namespace {

// Matches only a fragment of each refusal, so the wording around it can change without breaking
// the test.
TEST(DisplayNameTest, AcceptsNamesOfTheRuleAndSaysWhyOthersAreRefused) {
    struct Case {
        const char* name;
        const char* problem;  // nullptr: accepted
    };
    // The lengths sit at the edges: 16 letters pass, 17 and 2 do not. The bytes c3 a9 are one
    // accented letter in UTF-8, refused as not among the allowed characters.
    const Case cases[] = {
        {"Ada", nullptr},
        {"sky_pilot-99", nullptr},
        {"Two Words", nullptr},
        {"abcdefghijklmnop", nullptr},
        {"ab", "at least 3"},
        {"abcdefghijklmnopq", "at most 16"},
        {" Ada", "start or end with a space"},
        {"Ada ", "start or end with a space"},
        {"A  da", "no two spaces"},
        {"<b>hi</b>", "letters, digits"},
        {"Ad\xc3\xa9le", "letters, digits"},
        {"ab\ncd", "letters, digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> problem = DisplayName::Problem(c.name);
        if (!c.problem) {
            EXPECT_FALSE(problem) << *problem;
        } else {
            // Stops the test on a wrongly accepted name, since the next line dereferences problem.
            ASSERT_TRUE(problem);
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
    }
}

}  // namespace
