// The persistent records and the text form of run times.
#include "core/OVUtility.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CoreFixture.h"
#include "data/Prefs.h"

namespace ov::test {
namespace {

// Checks the helpers that keep records, open levels, first-launch state, attempts and furthest
// points in the preferences, and the function that turns a tick count into text. Each value is
// written through one side and read back through the other, setter against raw key or raw key
// against getter, so key names and stored forms are pinned as well. Parameterised cases cover the
// time text and the first-launch flag; the other tests share a fixture with a running engine, and
// two of them rebuild that engine over the same data folder.
struct TimeCase {
    int count;
    const char* text;
};

// Makes googletest print the tick count for a failing case; without it the struct would be shown
// as raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.count; }

class FormatTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FormatTimeTest, FormatsTicksAsThreeFields) { EXPECT_EQ(OVUtility::FormatTime(GetParam().count), GetParam().text); }

// The values sit on both sides of each carry. Both lower fields wrap at 60, so 599 = 9 * 60 + 59
// gives 00:09:59 and 3600 gives 01:00:00. The first field never wraps: 360000 / 3600 = 100 simply
// takes a third digit.
INSTANTIATE_TEST_SUITE_P(Counts, FormatTimeTest,
                         ::testing::Values(TimeCase{0, "00:00:00"}, TimeCase{9, "00:00:09"}, TimeCase{10, "00:00:10"},
                                           TimeCase{61, "00:01:01"}, TimeCase{599, "00:09:59"},
                                           TimeCase{600, "00:10:00"}, TimeCase{3599, "00:59:59"},
                                           TimeCase{3600, "01:00:00"}, TimeCase{35999, "09:59:59"},
                                           TimeCase{36000, "10:00:00"}, TimeCase{360000, "100:00:00"}));

using OVUtilityTest = CoreFixture;

TEST_F(OVUtilityTest, AFreshInstallationHasNoRecordsLevelOneOpenAndIsAFirstLaunch) {
    for (int level = 1; level <= 50; ++level) {
        EXPECT_EQ(OVUtility::GetRecord(level), 0) << level;
        EXPECT_EQ(OVUtility::GetEasyRecord(level), 0) << level;
    }
    EXPECT_EQ(OVUtility::GetMaxOpenLevel(), 1);
    EXPECT_TRUE(OVUtility::IsFirstLaunch());
    // Has to follow the reads above, since it shows that falling back to a default does not write
    // that default.
    EXPECT_TRUE(engine().prefs().All().empty()) << "reading stores nothing";
}

// The level number is appended to the key, so 1 and 11 share a prefix but not an entry. The final
// size of 3 also proves that asking for the missing easy record of level 11 created nothing.
TEST_F(OVUtilityTest, RecordsOfLevelOneAndElevenAndTheEasyRecordLiveUnderTheirOwnKeys) {
    OVUtility::SetRecord(1, 700);
    OVUtility::SetRecord(11, 900);
    OVUtility::SetEasyRecord(1, 650);
    EXPECT_EQ(OVUtility::GetRecord(1), 700);
    EXPECT_EQ(OVUtility::GetRecord(11), 900);
    EXPECT_EQ(OVUtility::GetEasyRecord(1), 650);
    EXPECT_EQ(OVUtility::GetEasyRecord(11), 0);
    Prefs& prefs = engine().prefs();
    EXPECT_EQ(prefs.GetInt("ORVANTIS1"), 700);
    EXPECT_EQ(prefs.GetInt("ORVANTIS11"), 900);
    EXPECT_EQ(prefs.GetInt("ORVANTIS_EASY1"), 650);
    EXPECT_FALSE(prefs.HasKey("ORVANTIS_EASY11"));
    EXPECT_EQ(prefs.All().size(), 3u);
}

// Keeping only a better record, or only a higher open level, is therefore up to the caller: 500
// replaces 100, and 4 replaces 51.
TEST_F(OVUtilityTest, SettersStoreWithoutComparingWithTheOldValue) {
    OVUtility::SetRecord(3, 100);
    OVUtility::SetRecord(3, 500);
    EXPECT_EQ(OVUtility::GetRecord(3), 500);
    OVUtility::SetMaxOpenLevel(51);
    EXPECT_EQ(OVUtility::GetMaxOpenLevel(), 51);
    OVUtility::SetMaxOpenLevel(4);
    EXPECT_EQ(OVUtility::GetMaxOpenLevel(), 4);
    EXPECT_EQ(engine().prefs().GetInt("ORVANTIS_OPEN_LEVEL"), 4);
}

struct LaunchCase {
    int stored;
    bool firstLaunch;
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.stored; }

class FirstLaunchTest : public CoreFixture, public ::testing::WithParamInterface<LaunchCase> {};

// A missing key also reads as a first launch, but any stored number other than 1, even 2 or -1,
// does not.
TEST_P(FirstLaunchTest, OnlyAStoredOneIsAFirstLaunch) {
    engine().prefs().SetInt("ORVANTIS_FIRST_LAUNCH", GetParam().stored);
    EXPECT_EQ(OVUtility::IsFirstLaunch(), GetParam().firstLaunch);
}

INSTANTIATE_TEST_SUITE_P(Stored, FirstLaunchTest,
                         ::testing::Values(LaunchCase{1, true}, LaunchCase{0, false}, LaunchCase{2, false},
                                           LaunchCase{-1, false}));

TEST_F(OVUtilityTest, SetFirstLaunchStoresOneOrZero) {
    OVUtility::SetFirstLaunch(false);
    EXPECT_FALSE(OVUtility::IsFirstLaunch());
    // The default of -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(engine().prefs().GetInt("ORVANTIS_FIRST_LAUNCH", -1), 0);
    OVUtility::SetFirstLaunch(true);
    EXPECT_TRUE(OVUtility::IsFirstLaunch());
    EXPECT_EQ(engine().prefs().GetInt("ORVANTIS_FIRST_LAUNCH", -1), 1);
}

TEST_F(OVUtilityTest, RecordsSurviveARestart) {
    OVUtility::SetRecord(7, 1234);
    OVUtility::SetMaxOpenLevel(8);
    OVUtility::SetFirstLaunch(false);
    // The old engine must be gone before the new one opens the same data folder; assigning
    // directly would build the second while the first was still alive.
    engine_.reset();
    engine_ = std::make_unique<Engine>(EngineConfig{dataDir(), assetsDir(), true});
    EXPECT_EQ(OVUtility::GetRecord(7), 1234);
    EXPECT_EQ(OVUtility::GetMaxOpenLevel(), 8);
    EXPECT_FALSE(OVUtility::IsFirstLaunch());
}

TEST_F(OVUtilityTest, AttemptsAndTheFurthestPointLiveUnderTheirOwnKeysPerLevel) {
    EXPECT_EQ(OVUtility::GetAttempts(7), 0);
    EXPECT_EQ(OVUtility::GetFurthest(7), 0);
    OVUtility::SetAttempts(7, 3);
    OVUtility::SetFurthest(7, 64);
    // Level 17 ends in the same digit as level 7, so a mixed-up key would show in either value.
    OVUtility::SetFurthest(17, 12);
    Prefs& prefs = engine().prefs();
    EXPECT_EQ(prefs.GetInt("ORVANTIS_ATTEMPTS7"), 3);
    EXPECT_EQ(prefs.GetInt("ORVANTIS_FURTHEST7"), 64);
    EXPECT_EQ(prefs.GetInt("ORVANTIS_FURTHEST17"), 12);
    EXPECT_EQ(OVUtility::GetAttempts(17), 0);
    engine_.reset();
    engine_ = std::make_unique<Engine>(EngineConfig{dataDir(), assetsDir(), true});
    EXPECT_EQ(OVUtility::GetAttempts(7), 3);
    EXPECT_EQ(OVUtility::GetFurthest(7), 64);
}

// Both getters raise negatives to 0, but only the furthest point has an upper limit: a stored 250
// reads as 250 attempts and as 100 for the furthest point.
TEST_F(OVUtilityTest, DamagedAttemptAndFurthestValuesReadAsTheNearestSensibleOne) {
    const struct {
        int stored, attempts, furthest;
    } cases[] = {{-5, 0, 0}, {0, 0, 0}, {100, 100, 100}, {250, 250, 100}, {-2147483647, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        engine().prefs().SetInt("ORVANTIS_ATTEMPTS4", c.stored);
        engine().prefs().SetInt("ORVANTIS_FURTHEST4", c.stored);
        EXPECT_EQ(OVUtility::GetAttempts(4), c.attempts);
        EXPECT_EQ(OVUtility::GetFurthest(4), c.furthest);
    }
}

}  // namespace
}  // namespace ov::test
