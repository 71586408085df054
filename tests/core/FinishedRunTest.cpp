// The finished-run decision as a table (no screen, no disk), and its records stored as one: a
// process killed between the writes of a finish leaves both or neither.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <memory>

#include "TempDir.h"
#include "engine/Engine.h"
#include "core/FinishedRun.h"
#include "core/OVUtility.h"
#include "data/Prefs.h"

// Found by the test macros next to LevelRecords, in the global namespace.
void PrintTo(const LevelRecords& r, std::ostream* os) {
    *os << "{record " << r.record << ", shield record " << r.easyRecord << ", open " << r.maxOpenLevel << "}";
}

namespace {

struct DecideCase {
    const char* name;
    FinishedRun run;
    LevelRecords before;
    LevelRecords after;
    bool newRecord;
    int bestShown;
    bool offerNext;
};

class FinishedRunDecide : public ::testing::TestWithParam<DecideCase> {};

TEST_P(FinishedRunDecide, KeepsTheBetterTimeOfTheRunsKindAndOpensTheNextLevel) {
    const DecideCase& c = GetParam();
    const FinishedRun::Outcome out = c.run.Decide(c.before);
    EXPECT_EQ(out.after.record, c.after.record);
    EXPECT_EQ(out.after.easyRecord, c.after.easyRecord);
    EXPECT_EQ(out.after.maxOpenLevel, c.after.maxOpenLevel);
    EXPECT_EQ(out.newRecord, c.newRecord);
    EXPECT_EQ(out.bestShown, c.bestShown);
    EXPECT_EQ(out.offerNext, c.offerNext);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FinishedRunDecide,
    ::testing::Values(
        //          name                                 level ticks easy  before {rec, easy, open}  after          badge best next
        DecideCase{"AFirstFinishStoresTheRunAndOpensNext", {3, 600, false}, {0, 0, 3}, {600, 0, 4}, false, 600, true},
        DecideCase{"AFasterRunIsTheNewRecord", {3, 540, false}, {600, 0, 4}, {540, 0, 4}, true, 600, true},
        DecideCase{"ATieIsNoNewRecord", {3, 600, false}, {600, 0, 4}, {600, 0, 4}, false, 600, true},
        DecideCase{"ASlowerRunKeepsTheRecord", {3, 700, false}, {600, 0, 4}, {600, 0, 4}, false, 600, true},
        DecideCase{"AShieldRunIsJudgedOnlyAgainstShieldRuns", {7, 800, true}, {500, 0, 8}, {500, 800, 8}, false, 800,
                   true},
        DecideCase{"AFasterShieldRunBeatsTheShieldRecord", {7, 400, true}, {300, 500, 8}, {300, 400, 8}, true, 500,
                   true},
        DecideCase{"AnOldLevelNeverClosesLaterOnes", {3, 300, false}, {0, 0, 20}, {300, 0, 20}, false, 300, true},
        DecideCase{"TheLastLevelOffersNoNext", {50, 300, false}, {0, 0, 50}, {300, 0, 51}, false, 300, false},
        DecideCase{"TheLevelBeforeTheLastStillDoes", {49, 300, false}, {0, 0, 49}, {300, 0, 50}, false, 300, true},
        DecideCase{"AMadeLevelOpensNothingAndHasNoNext", {1003, 300, false}, {0, 0, 7}, {300, 0, 7}, false, 300,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

class FinishedRunStore : public ::testing::Test {
protected:
    void SetUp() override { engine_ = std::make_unique<ov::Engine>(Config()); }

    ov::EngineConfig Config() const { return ov::EngineConfig{Data(), dir_.path() / "assets", true}; }
    std::filesystem::path Data() const { return dir_.path() / "data"; }

    /// Stores RUN's finish in a process of its own that KILL_AFTER entries into the transaction
    /// (or after it returns, for 0) kills itself with SIGKILL.
    void StoreAndDie(const FinishedRun& run, const LevelRecords& after, size_t killAfter) {
        EXPECT_EXIT(
            {
                ov::Engine engine(Config());
                engine.prefs().afterEntryWrittenForTests = [killAfter](size_t written) {
                    if (written == killAfter) std::raise(SIGKILL);
                };
                OVUtility::StoreFinishedRun(run, after);
                std::raise(SIGKILL);
            },
            ::testing::KilledBySignal(SIGKILL), "");
    }

    /// What a fresh process finds on disk.
    LevelRecords Reopened(int level) const {
        ov::Prefs prefs(Data());
        return LevelRecords{prefs.GetInt("ORVANTIS" + std::to_string(level)),
                            prefs.GetInt("ORVANTIS_EASY" + std::to_string(level)),
                            prefs.GetInt("ORVANTIS_OPEN_LEVEL", 1)};
    }

    ov::test::TempDir dir_;
    std::unique_ptr<ov::Engine> engine_;
};

TEST_F(FinishedRunStore, AFinishIsReadBackAsItWasStored) {
    const FinishedRun run{12, 900, false};
    const LevelRecords after = run.Decide(OVUtility::GetLevelRecords(12)).after;
    OVUtility::StoreFinishedRun(run, after);
    EXPECT_EQ(OVUtility::GetLevelRecords(12), after);
    engine_.reset();
    EXPECT_EQ(Reopened(12), (LevelRecords{900, 0, 13}));
}

TEST_F(FinishedRunStore, AKillBetweenTheWritesOfAFinishLeavesBothOrNeither) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must write into this test's folder
    OVUtility::SetRecord(12, 1000);
    OVUtility::SetMaxOpenLevel(12);
    const FinishedRun run{12, 900, false};
    const LevelRecords after = run.Decide(OVUtility::GetLevelRecords(12)).after;
    ASSERT_EQ(after, (LevelRecords{900, 0, 13}));

    engine_.reset();  // the dying processes are the only ones with the store open

    // Killed right after the first of the two writes, or after both but before the commit:
    // neither counts.
    for (size_t killAfter : {1u, 2u}) {
        StoreAndDie(run, after, killAfter);
        EXPECT_EQ(Reopened(12), (LevelRecords{1000, 0, 12})) << "killed after " << killAfter << " writes";
    }
    // Killed once the finish is stored: both.
    StoreAndDie(run, after, 0);
    EXPECT_EQ(Reopened(12), (LevelRecords{900, 0, 13}));
}

}  // namespace
