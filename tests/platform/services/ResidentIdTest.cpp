// Resident ID numbers: the check character, the birth date and why a number is refused.
#include <gtest/gtest.h>

#include "services/ResidentId.h"

namespace ov {
namespace {

// A fixed day in place of the real one, so that the birth date of December 2027 below stays in the
// future whenever the tests run.
constexpr CivilDate kToday{2026, 12, 25};

// Takes the 17 digits without the check character. X stands for a check value of ten, which a
// single digit cannot express.
TEST(ResidentIdTest, TheStandardsOwnExamplesCarryTheirCheckCharacters) {
    EXPECT_EQ(ResidentId::CheckCharacter("11010519491231002"), 'X');
    EXPECT_EQ(ResidentId::CheckCharacter("44052418800101001"), '4');
}

TEST(ResidentIdTest, ValidNumbersYieldTheirBirthDate) {
    struct Case {
        const char* number;
        CivilDate birth;
    } cases[] = {
        {"11010519491231002X", {1949, 12, 31}},
        {"11010519491231002x", {1949, 12, 31}},  // typed in lower case
        {"440524188001010014", {1880, 1, 1}},
        {"110105200802290011", {2008, 2, 29}},  // a leap day
        {"110101201206151233", {2012, 6, 15}},
        // The far ends of the province codes: Xinjiang, Tibet, and a Hong Kong and a Taiwan
        // residence permit.
        {"650105194912310025", {1949, 12, 31}},
        {"54010519491231002X", {1949, 12, 31}},
        {"810000194912310028", {1949, 12, 31}},
        {"830000194912310021", {1949, 12, 31}},
    };
    for (const Case& c : cases) {
        const ResidentId::Result r = ResidentId::Check(c.number, kToday);
        ASSERT_TRUE(r.birthDate.has_value()) << c.number << ": " << r.error;
        EXPECT_EQ(*r.birthDate, c.birth) << c.number;
        EXPECT_TRUE(r.phrase.empty());
    }
}

TEST(ResidentIdTest, BadNumbersAreRefusedWithTheirReasonAndNeverQuoted) {
    struct Case {
        const char* number;
        const char* phrase;
    } cases[] = {
        {"11010519491231002", "AuthErrorLength"},    // 17 characters
        {"11010519491231002X1", "AuthErrorLength"},  // 19
        {"", "AuthErrorLength"},
        {"1101051949123100AX", "AuthErrorFormat"},  // a letter inside
        {"11010519491231002Y", "AuthErrorFormat"},  // a check character that is no digit or X
        // Region codes that name no province, each with its right check character.
        {"00010519491231002X", "AuthErrorRegion"},
        {"990105194912310023", "AuthErrorRegion"},
        {"100105194912310028", "AuthErrorRegion"},
        {"200105194912310021", "AuthErrorRegion"},
        {"470105194912310021", "AuthErrorRegion"},
        {"110105194902300000", "AuthErrorDate"},    // 30 February
        {"110105190002290000", "AuthErrorDate"},    // 1900 was no leap year
        {"110105202712010003", "AuthErrorFuture"},  // born after today
        {"110105194912310021", "AuthErrorCheck"},   // check character 1 instead of X
        {"440524188001010015", "AuthErrorCheck"},
    };
    for (const Case& c : cases) {
        const ResidentId::Result r = ResidentId::Check(c.number, kToday);
        EXPECT_FALSE(r.birthDate.has_value()) << c.number;
        EXPECT_EQ(r.phrase, c.phrase) << c.number;
        if (*c.number != 0) {
            EXPECT_EQ(r.error.find(c.number), std::string::npos) << r.error;
        }
    }
}

// The age goes up on the birthday itself: born on 26 December 2008, one is still 17 on 25 December
// 2026. A birthday on 29 February counts from 1 March in a common year.
TEST(ResidentIdTest, AgeCountsWholeYearsWithTheBirthdayItself) {
    struct Case {
        CivilDate birth, today;
        int age;
    } cases[] = {
        {{2008, 12, 25}, {2026, 12, 25}, 18},
        {{2008, 12, 26}, {2026, 12, 25}, 17},
        {{2008, 2, 29}, {2026, 2, 28}, 17},
        {{2008, 2, 29}, {2026, 3, 1}, 18},
        {{2026, 1, 1}, {2026, 12, 31}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ResidentId::AgeOn(c.birth, c.today), c.age) << c.birth.year << "-" << c.birth.month;
}

}  // namespace
}  // namespace ov
