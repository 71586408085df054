// The road through the selection screens in the game's scene: locked chapters and levels ignore
// taps, a chapter tap stores its range and opens its levels, the fourth chapter pages by its
// arrows (33-47, then 48-50), and of two quick taps on levels only the first starts one.
#include "core/GameDefine.h"
#include "core/OVUtility.h"
#include "screens/MenuFlowFixture.h"

#include "ui/Image.h"
#include "selection/ChapterLook.h"
#include "selection/ChooseLevelDetailPageView.h"
#include "selection/ChooseLevelPageView.h"

namespace ov::test {
namespace {

// Walks from the main menu through the chapter list to the level list and checks what taps change:
// the range in the game manager, the screens on the canvas and the level that starts. OpenChapters
// sets the highest open level before it clicks play, and OpenChapter then taps a card and
// remembers its number. SlotShows needs that number to know which button sprite an open level must
// have. So a test calls OpenChapters, then OpenChapter, and only then reads pages and slots.
constexpr const char* kChapters = "UICanvas/UILevelChoose";
constexpr const char* kLevels = "UICanvas/UILevelChooseDetail";
// Each chapter's world on its level screen: the well behind the grid and the open level button.
constexpr const char* kWell[] = {"Sprites/UI/level_well_1", "Sprites/UI/level_well_2", "Sprites/UI/level_well_3",
                                 "Sprites/UI/level_well_4"};
// Indexed by chapter - 1, as is kWell; the first chapter's sprite name carries no number.
constexpr const char* kOpenButton[] = {"Sprites/UI/level_button", "Sprites/UI/level_button_2",
                                       "Sprites/UI/level_button_3", "Sprites/UI/level_button_4"};

class LevelSelectionTest : public MenuFlowFixture {
protected:
    void OpenChapters(int openLevel) {
        OVUtility::SetMaxOpenLevel(openLevel);
        Click("UICanvas/UIMain/PlayBtn");
        ASSERT_TRUE(Shown("UILevelChoose"));
    }
    // Chapters count from 1 as the slot names do, and all four are on page 0: chapter 4 gives a
    // path ending in "Item4/Image".
    std::string ChapterCard(int chapter) {
        return std::string(kChapters) + "/PageList/Content/ChapterPage_0/Root/Item" + std::to_string(chapter) +
               "/Image";
    }
    // The number is remembered even if the chapter is locked and ignores the tap, so slots should
    // be read only after an open chapter was tapped.
    void OpenChapter(int chapter) {
        Click(ChapterCard(chapter));
        Frame();
        chapter_ = chapter;
    }
    ChooseLevelDetailPageView& Levels() {
        return *Get<ChooseLevelDetailPageView>(std::string(kLevels) + "/Panel/PageList");
    }
    // The holder is fetched anew on each call, and the page must be in view: page 1 of the fourth
    // chapter can be asked for only after the scroll. The check is an EXPECT because a fatal
    // assertion cannot be used in a function that returns a value.
    ChooseLevelDetailPageViewsHolder& Page(int page) {
        auto* h = Levels().GetItemViewsHolderIfVisible(page);
        EXPECT_NE(h, nullptr) << "page " << page << " is in view";
        return *static_cast<ChooseLevelDetailPageViewsHolder*>(h);
    }
    // Matches a whole line, not a part of one: "3" is found in "3\n" but not in "13\n". The
    // newline put in front of the log lets its first line match too.
    static bool HasLine(const std::string& log, const std::string& line) {
        return ("\n" + log).find("\n" + line + "\n") != std::string::npos;
    }
    bool ArrowShown(const char* side) { return Active(std::string(kLevels) + "/Arrows/" + side + "Arrow"); }

    /// What slot K of a page shows: hidden, locked, or its number.
    std::string SlotShows(ChooseLevelDetailPageViewsHolder& page, int k) {
        // Has to come first, because everything inside an inactive slot is inactive in the
        // hierarchy as well.
        if (!page.itemTransArr[k]->ActiveInHierarchy()) return "hidden";
        const bool locked = page.lockTransArr[k]->ActiveInHierarchy();
        const bool number = page.lvTxtArr[k]->gameObject().ActiveInHierarchy();
        const std::string& bg = page.bgImageArr[k]->sprite;
        // Lock, number and backdrop must agree. Any mixture, such as a lock over a visible number
        // or another chapter's button, ends as "inconsistent", which equals none of the values the
        // tests expect.
        if (locked && !number && bg == "Sprites/UI/level_button_locked") return "locked";
        if (!locked && number && bg == kOpenButton[chapter_ - 1]) return page.lvTxtArr[k]->text;
        return "inconsistent";
    }

    int chapter_ = 1;
};

TEST_F(LevelSelectionTest, ALockedChapterIgnoresTapsAndAnOpenOneOpensItsLevels) {
    OpenChapters(1);
    OpenChapter(2);
    EXPECT_FALSE(Shown("UILevelChooseDetail"));
    // A tap on a locked chapter must leave the range alone too, not just keep the level screen
    // closed.
    EXPECT_EQ(gm().beginIndex, 0);
    EXPECT_EQ(gm().endIndex, 0);
    OpenChapter(1);
    EXPECT_TRUE(Shown("UILevelChooseDetail"));
    EXPECT_TRUE(Shown("UILevelChoose")) << "the chapter screen stays beneath";
    EXPECT_EQ(gm().beginIndex, 1);
    EXPECT_EQ(gm().endIndex, 10);
}

TEST_F(LevelSelectionTest, AFurtherChapterTapRewritesTheRangeButOpensNoSecondLevelScreen) {
    OpenChapters(33);
    OpenChapter(4);
    EXPECT_EQ(gm().beginIndex, 33);
    EXPECT_EQ(gm().endIndex, 50);
    // The level screen covers the cards now; the card's own click event stands in for the tap.
    Get<Button>(ChapterCard(2))->onClick.Invoke();
    Frame();
    // The range moves from 33-50 to 11-22 although the level screen that is already open stays the
    // only one.
    EXPECT_EQ(gm().beginIndex, 11);
    EXPECT_EQ(gm().endIndex, 22);
    EXPECT_EQ(CountOnCanvas("UILevelChooseDetail"), 1);
}

TEST_F(LevelSelectionTest, TheFirstChapterOnAFreshInstallShowsLevelOneOpenAndNoArrows) {
    OpenChapters(1);
    OpenChapter(1);
    ASSERT_EQ(Levels().Data->Count(), 1);
    auto& page = Page(0);
    EXPECT_EQ(SlotShows(page, 0), "1");
    for (int k = 1; k < 10; ++k) EXPECT_EQ(SlotShows(page, k), "locked") << "level " << k + 1;
    // The ten levels of the chapter take slots 0 to 9 of the page's fifteen; only the first is
    // open, and the last five slots have no level.
    for (int k = 10; k < 15; ++k) EXPECT_EQ(SlotShows(page, k), "hidden") << "slot " << k;
    EXPECT_FALSE(ArrowShown("Left"));
    EXPECT_FALSE(ArrowShown("Right"));
}

TEST_F(LevelSelectionTest, EachChapterGetsItsPagesOfFifteen) {
    // The fourth chapter has 18 levels, 33 to 50, so it needs two pages and fills all fifteen
    // slots of the first. The others have 10, 12 and 10 levels and fit on one page.
    struct Case {
        int chapter, pages, visibleOnFirst;
    } cases[] = {{1, 1, 10}, {2, 1, 12}, {3, 1, 10}, {4, 2, 15}};
    for (const Case& c : cases) {
        Restart();
        OpenChapters(51);
        OpenChapter(c.chapter);
        EXPECT_EQ(Levels().Data->Count(), c.pages) << "chapter " << c.chapter;
        int visible = 0;
        // Each comparison adds 1 for a slot that shows anything at all, so locked slots would
        // count as well.
        for (int k = 0; k < 15; ++k) visible += SlotShows(Page(0), k) != "hidden";
        EXPECT_EQ(visible, c.visibleOnFirst) << "chapter " << c.chapter;
    }
}

TEST_F(LevelSelectionTest, EachChaptersLevelScreenWearsItsWorld) {
    for (int chapter = 1; chapter <= 4; ++chapter) {
        SCOPED_TRACE(chapter);
        Restart();
        OpenChapters(51);
        OpenChapter(chapter);
        EXPECT_EQ(Get<Image>(std::string(kLevels) + "/Panel/Well")->sprite, kWell[chapter - 1]);
        // Every open slot shows its number on the chapter's button (SlotShows checks the sprite).
        const int first = GameDefine::LevelNumberBeginArr[chapter - 1];
        // Ten slots are checked because the shortest chapters have ten levels. For chapter 2,
        // first is 11, so slots 0 to 9 show 11 to 20.
        for (int k = 0; k < 10; ++k) EXPECT_EQ(SlotShows(Page(0), k), std::to_string(first + k)) << "slot " << k;
    }
}

TEST_F(LevelSelectionTest, ARangeThatIsNoChapterKeepsTheTemplatesLook) {
    // Only the exact first level of a chapter is recognised: 2 lies inside the first chapter and
    // still gives -1.
    for (int begin : {0, 2, 51}) EXPECT_EQ(ChapterLook::ChapterOf(begin), -1) << begin;
    for (int c = 0; c < 4; ++c) EXPECT_EQ(ChapterLook::ChapterOf(GameDefine::LevelNumberBeginArr[c]), c);
    OpenChapters(1);
    // The range is written directly and the screen opened through the UI manager, because a tap on
    // a card would store a proper chapter range.
    gm().beginIndex = 5;  // as a damaged table would leave it
    gm().endIndex = 9;
    gm().UIManagerComp->ShowUILevelChooseDetail();
    Frame();
    EXPECT_EQ(Get<Image>(std::string(kLevels) + "/Panel/Well")->sprite, "Sprites/UI/panel_inset");
    EXPECT_EQ(Levels().bgDefault, "Sprites/UI/level_button");
}

TEST_F(LevelSelectionTest, TheFourthChapterPagesByItsArrowsFrom33To47ThenTo48To50) {
    // Level 48 is the first one of the second page. The first page is therefore open from 33 to 33
    // + 14 = 47, and the second has one open level, two locked ones and twelve empty slots.
    OpenChapters(48);
    OpenChapter(4);
    ASSERT_EQ(Levels().Data->Count(), 2);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(SlotShows(Page(0), k), std::to_string(33 + k));
    EXPECT_FALSE(ArrowShown("Left"));
    EXPECT_TRUE(ArrowShown("Right"));

    Click(std::string(kLevels) + "/Arrows/RightArrow");
    EXPECT_TRUE(Levels().IsAnimating());
    EXPECT_FALSE(ArrowShown("Left")) << "both arrows hide while the pages move";
    EXPECT_FALSE(ArrowShown("Right"));
    Seconds(0.75f);
    EXPECT_EQ(Levels().realItemViewItemIndex, 1);
    EXPECT_TRUE(ArrowShown("Left"));
    EXPECT_FALSE(ArrowShown("Right")) << "the last page of levels has no right arrow";
    // Taken only now, because the second page has to be in view.
    auto& second = Page(1);
    EXPECT_EQ(SlotShows(second, 0), "48");
    EXPECT_EQ(SlotShows(second, 1), "locked");
    EXPECT_EQ(SlotShows(second, 2), "locked");
    for (int k = 3; k < 15; ++k) EXPECT_EQ(SlotShows(second, k), "hidden") << "slot " << k;
    // The label is filled in for locked levels too, so its text alone does not tell whether a
    // level is open.
    EXPECT_EQ(second.lvTxtArr[1]->text, "49") << "locked slots keep their number, hidden";

    Click(std::string(kLevels) + "/Arrows/LeftArrow");
    Seconds(0.75f);
    EXPECT_EQ(Levels().realItemViewItemIndex, 0);
    EXPECT_FALSE(ArrowShown("Left"));
    EXPECT_TRUE(ArrowShown("Right"));
}

TEST_F(LevelSelectionTest, ALockedLevelIgnoresTaps) {
    // With level 3 as the highest open one, level 5 in slot 4 is locked.
    OpenChapters(3);
    OpenChapter(1);
    Tap(Page(0).btnArr[4]->gameObject());  // level 5
    Frame();
    // The click flag must stay unset, and no level may load.
    EXPECT_FALSE(Levels().isClick);
    EXPECT_TRUE(Shown("UILevelChooseDetail"));
    EXPECT_FALSE(gm().levelGo);
}

TEST_F(LevelSelectionTest, OfTwoQuickTapsOnLevelsOnlyTheFirstStartsAndTheMenusClose) {
    OpenChapters(10);
    OpenChapter(1);
    // Drops what was logged on the way here, so the lines looked for below come from the two taps.
    Log::TakeCaptured();
    // Both taps reach the screen in the same frame, before its closing takes effect.
    TapNow(Page(0).btnArr[2]->gameObject());  // level 3
    TapNow(Page(0).btnArr[3]->gameObject());  // level 4
    Frame();
    Frame();
    // Levels 3 and 4 are both open at 10, so the second tap is ignored for coming second and not
    // for a lock.
    EXPECT_EQ(gm().currentLevel, 3);
    const std::string log = Log::TakeCaptured();
    // A start logs the level number on a line of its own, which is why whole lines are compared.
    EXPECT_TRUE(HasLine(log, "3")) << log;
    EXPECT_FALSE(HasLine(log, "4")) << "the second tap starts nothing";
    EXPECT_FALSE(Shown("UILevelChooseDetail"));
    EXPECT_FALSE(Shown("UILevelChoose"));
    EXPECT_FALSE(Shown("UIMain"));
    EXPECT_TRUE(gm().levelGo) << "level 3 is loaded";
}

TEST_F(LevelSelectionTest, TheCloseButtonGoesBackToTheChaptersAndTheHomeButtonHome) {
    OpenChapters(1);
    OpenChapter(1);
    Seconds(0.35f);  // the close button slides into its corner
    Click(std::string(kLevels) + "/CloseBtn");
    // Closing removes only the upper screen; the chapter list was beneath it all along and goes
    // away with the home button.
    EXPECT_FALSE(Shown("UILevelChooseDetail"));
    EXPECT_TRUE(Shown("UILevelChoose"));
    Seconds(0.35f);
    Click(std::string(kChapters) + "/HomeBtn");
    EXPECT_FALSE(Shown("UILevelChoose"));
    EXPECT_TRUE(Shown("UIMain"));
}

}  // namespace
}  // namespace ov::test
