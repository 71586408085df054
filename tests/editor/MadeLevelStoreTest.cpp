// Made levels are kept with the records: a save stores the level and the list of levels together,
// a crash during a save loses nothing that was stored before, and damaged stored text is left
// out with a log line, never deleted.
#include <gtest/gtest.h>

#include <csignal>

#include "MadeLevelFixture.h"
#include "TempDir.h"
#include "base/Log.h"
#include "data/Prefs.h"
#include "editor/MadeLevelStore.h"

namespace {

// Exercises the store of made levels over real preferences in a temporary folder. Levels are
// saved, listed, loaded and removed through the store, while some tests reach under it, writing
// raw preference text or killing a child process in the middle of a save. What counts is what a
// later read of the same folder returns.
class MadeLevelStoreTest : public ::testing::Test {
protected:
    ov::test::TempDir dir_;
};

TEST_F(MadeLevelStoreTest, SavedLevelsComeBackInTheirOrderAndIdsAreNeverReused) {
    ov::Prefs prefs(dir_.path());
    MadeLevelStore store(prefs);
    const MadeLevel every = ov::test::EveryPiece();
    const MadeLevel empty = MadeLevel::New(2);
    const int a = store.Save(every);
    const int b = store.Save(empty);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    EXPECT_EQ(store.Ids(), (std::vector<int>{a, b}));
    EXPECT_EQ(store.Load(a), every);
    EXPECT_EQ(store.Load(b), empty);

    MadeLevel changed = empty;
    changed.name = "Second try";
    EXPECT_EQ(store.Save(changed, b), b);
    EXPECT_EQ(store.Load(b), changed);
    // A refused save answers 0, which cannot be mistaken for an id because the ids given out are
    // above 0.
    EXPECT_EQ(store.Save(changed, 99), 0) << "no level 99 to overwrite";

    ASSERT_TRUE(store.Remove(b));
    EXPECT_FALSE(store.Remove(b));
    // The removed level had the highest id, so numbering from the highest id still listed would
    // hand out b again and fail here.
    const int c = store.Save(empty);
    EXPECT_GT(c, b) << "a removed level's id is not given again";
    EXPECT_EQ(store.Ids(), (std::vector<int>{a, c}));
}

TEST_F(MadeLevelStoreTest, DamagedStoredTextIsLeftOutWithOneLineAndKept) {
    ov::Prefs prefs(dir_.path());
    MadeLevelStore store(prefs);
    const int a = store.Save(ov::test::EveryPiece());
    prefs.SetString(MadeLevelStore::LevelKey(a), "ORV1-garbage");
    // The list mixes good and bad entries: a word, a negative number, a repeat of the first id and
    // an empty entry. Only the first id, once, and 7 may come out, in that order.
    prefs.SetString(MadeLevelStore::kListKey, std::to_string(a) + ",x,-4," + std::to_string(a) + ",,7");
    // Empties the captured log, so the lines searched below come from the reads alone.
    ov::Log::TakeCaptured();

    EXPECT_EQ(store.Ids(), (std::vector<int>{a, 7}));
    EXPECT_FALSE(store.Load(a).has_value());
    EXPECT_FALSE(store.Load(7).has_value()) << "listed but never written";
    const std::string log = ov::Log::TakeCaptured();
    EXPECT_NE(log.find("\"x\", which is no level id"), std::string::npos) << log;
    EXPECT_NE(log.find(MadeLevelStore::LevelKey(a) + " does not read back"), std::string::npos) << log;
    EXPECT_EQ(prefs.GetString(MadeLevelStore::LevelKey(a)), "ORV1-garbage") << "damaged text is not destroyed";
}

TEST_F(MadeLevelStoreTest, AKillDuringASaveLeavesTheOldLevelsOrTheNewOnesNeverAMix) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must write into this test's folder
    int first = 0;
    {
        // The block closes this store before a child process opens the same folder.
        ov::Prefs prefs(dir_.path());
        first = MadeLevelStore(prefs).Save(MadeLevel::New(1));
    }
    const MadeLevel every = ov::test::EveryPiece();
    // The child opens the folder itself and dies by SIGKILL, which runs no destructors, so only
    // what the save had already put in the database can survive.
    auto saveAndDie = [&](size_t killAfter) {
        EXPECT_EXIT(
            {
                ov::Prefs prefs(dir_.path());
                prefs.afterEntryWrittenForTests = [killAfter](size_t written) {
                    if (written == killAfter) std::raise(SIGKILL);
                };
                MadeLevelStore(prefs).Save(every);
                std::raise(SIGKILL);
            },
            ::testing::KilledBySignal(SIGKILL), "");
    };
    for (size_t killAfter : {1u, 2u, 3u}) {
        saveAndDie(killAfter);
        // Opened anew after the child's death, and closed at the end of each pass before the next
        // child starts.
        ov::Prefs prefs(dir_.path());
        MadeLevelStore store(prefs);
        EXPECT_EQ(store.Ids(), (std::vector<int>{first})) << "killed after " << killAfter << " writes";
        EXPECT_EQ(store.Load(first), MadeLevel::New(1));
    }
    // With 0 no write is meant to match, so the child finishes the save and is killed straight
    // after it. The new level must then be there in full, second in the list.
    saveAndDie(0);
    ov::Prefs prefs(dir_.path());
    MadeLevelStore store(prefs);
    ASSERT_EQ(store.Ids().size(), 2u);
    EXPECT_EQ(store.Load(store.Ids()[1]), every);
}

}  // namespace
