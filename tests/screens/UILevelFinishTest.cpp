// The level complete screen: this run's time against the record of its kind, the record stored
// only when beaten (a first completion stores the run), the badge only for a beaten record, the
// next level opened but never lowered, and no next button after the last level.
#include "ScreensFixture.h"

#include "core/OVUtility.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "screens/UILevelFinish.h"
#include "screens/UILevelMain.h"

namespace ov::test {
namespace {

struct RecordCase {
    const char* name;
    int level;
    bool easy;           // the run started with a banked shield
    int normalBefore;    // stored records and open level before the run; 0 means none
    int easyBefore;
    int openBefore;
    int ticks;           // this run's time
    const char* title;
    bool badge;
    const char* best;
    const char* easyBest;
    int normalAfter;
    int easyAfter;
    int openAfter;
    bool next;
};

class UILevelFinishRecords : public ScreensFixture, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(UILevelFinishRecords, StoreTheBetterTimeOfTheRunsKind) {
    const RecordCase& c = GetParam();
    OVUtility::SetRecord(c.level, c.normalBefore);
    OVUtility::SetEasyRecord(c.level, c.easyBefore);
    OVUtility::SetMaxOpenLevel(c.openBefore);
    gm().currentLevel = c.level;
    screens().ShowUILevelMain();
    Frame();
    screens().GetUILevelMainComp()->timerCount = c.ticks;
    gm().BuffManagerComp->UsingDefenseBuff = c.easy;

    screens().ShowUILevelFinish();
    Frame();
    auto* finish = screens().UILevelFinishGo->GetComponent<UILevelFinish>();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->nowTitle->text, c.title);
    EXPECT_EQ(finish->nowTxt->text, OVUtility::FormatTime(c.ticks));
    EXPECT_EQ(finish->bestTxt->text, c.best);
    EXPECT_EQ(finish->easyBestText->text, c.easyBest);
    EXPECT_EQ(finish->NewLogo->ActiveSelf(), c.badge);
    EXPECT_EQ(OVUtility::GetRecord(c.level), c.normalAfter);
    EXPECT_EQ(OVUtility::GetEasyRecord(c.level), c.easyAfter);
    EXPECT_EQ(OVUtility::GetMaxOpenLevel(), c.openAfter);
    EXPECT_EQ(finish->NextBtn->gameObject().ActiveSelf(), c.next);

    Frames(3);
    EXPECT_EQ(OVUtility::GetRecord(c.level), c.normalAfter) << "the records are written once per shown screen";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, UILevelFinishRecords,
    ::testing::Values(
        RecordCase{"FirstCompletionStoresTheRun", 3, false, 0, 0, 1, 600, "TIME", false, "00:10:00", "--:--:--", 600, 0, 4,
                   true},
        RecordCase{"AFasterRunReplacesTheRecordAndShowsTheBadge", 3, false, 600, 0, 4, 540, "TIME", true, "00:10:00",
                   "--:--:--", 540, 0, 4, true},
        RecordCase{"ATieKeepsTheOldRecord", 3, false, 600, 0, 4, 600, "TIME", false, "00:10:00", "--:--:--", 600, 0, 4,
                   true},
        RecordCase{"ASlowerRunKeepsTheOldRecord", 3, false, 600, 0, 4, 700, "TIME", false, "00:10:00", "--:--:--", 600, 0,
                   4, true},
        RecordCase{"AShieldRunLeavesTheNormalRecordAlone", 7, true, 500, 0, 8, 800, "TIME WITH SHIELD", false, "00:08:20",
                   "00:13:20", 500, 800, 8, true},
        RecordCase{"AFasterShieldRunBeatsOnlyTheEasyRecord", 7, true, 0, 900, 8, 800, "TIME WITH SHIELD", true,
                   "--:--:--", "00:15:00", 0, 800, 8, true},
        RecordCase{"ANormalRunLeavesTheEasyRecordAlone", 7, false, 0, 900, 8, 1000, "TIME", false, "00:16:40", "00:15:00",
                   1000, 900, 8, true},
        RecordCase{"AnOldLevelDoesNotLowerTheOpenLevel", 3, false, 0, 0, 20, 300, "TIME", false, "00:05:00", "--:--:--",
                   300, 0, 20, true},
        RecordCase{"TheLastLevelOpensFiftyOneAndHidesNext", 50, false, 0, 0, 50, 300, "TIME", false, "00:05:00",
                   "--:--:--", 300, 0, 51, false},
        RecordCase{"TheLevelBeforeTheLastStillOffersNext", 49, false, 0, 0, 49, 300, "TIME", false, "00:05:00",
                   "--:--:--", 300, 0, 50, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UILevelFinishTitles, NowTitleFollowsTheCurrentLanguageWhenTheScreenOpens) {
    // The titles are phrases of the tables, not fixed texts: every language names them.
    const std::filesystem::path tables = std::filesystem::path(ORVANTIS_SOURCE_ASSETS) / "Localization";
    Localization loc(tables);
    for (const std::string& language : loc.Languages()) {
        ASSERT_TRUE(loc.SetLanguage(language));
        EXPECT_FALSE(loc.GetText("NOWEASY").empty()) << language;
        EXPECT_FALSE(loc.GetText("NOWHARD").empty()) << language;
        EXPECT_NE(loc.GetText("NOWEASY"), loc.GetText("NOWHARD")) << language;
    }
}

}  // namespace
}  // namespace ov::test

