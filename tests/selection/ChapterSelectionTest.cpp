// The chapter list: page models from the chapter table and the highest open level, what each
// slot shows, the arrows of a single page and of two pages, and the home button's slide-in.
#include "core/OVUtility.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "screens/MenuFlowFixture.h"
#include "selection/ChooseLevelPageView.h"
#include "selection/LevelChooseSceneEntry.h"

namespace ov::test {
namespace {

// Opens the chapter list from the main menu and checks the page models against what the slots,
// arrows and home button show. Open stores the highest open level before it presses Play, so the
// list is built from that value. Models hold six entries a page, counted from 0, while slot
// objects are counted from 1, hence the k + 1 in the tests. The paging and slide-in tests let time
// run in seconds, because those movements are animated.
constexpr const char* kScreen = "UICanvas/UILevelChoose";
constexpr const char* kSlots = "UICanvas/UILevelChoose/PageList/Content/ChapterPage_0/Root/Item";

class ChapterSelectionTest : public MenuFlowFixture {
protected:
    void Open(int openLevel) {
        OVUtility::SetMaxOpenLevel(openLevel);
        Click("UICanvas/UIMain/PlayBtn");
        Frame();
    }
    ChooseLevelPageView& List() { return *Get<ChooseLevelPageView>(std::string(kScreen) + "/PageList"); }
    std::string Slot(int n, const std::string& rest = "") { return kSlots + std::to_string(n) + rest; }
    bool ArrowShown(const char* side) { return Active(std::string(kScreen) + "/Arrows/" + side + "Arrow"); }
};

TEST_F(ChapterSelectionTest, AChapterOpensOnceTheHighestOpenLevelReachesItsFirstLevel) {
    struct Case {
        int openLevel;
        bool locked[4];
    } cases[] = {
        {1, {false, true, true, true}},    {10, {false, true, true, true}}, {11, {false, false, true, true}},
        {12, {false, false, true, true}},  {23, {false, false, false, true}}, {33, {false, false, false, false}},
        {51, {false, false, false, false}},
    };
    // The chapters begin at levels 1, 11, 23 and 33. Level 10 leaves the second locked and 11
    // opens it; 51, past the last level, still leaves the four open.
    for (const Case& c : cases) {
        Restart();
        Open(c.openLevel);
        const ChooseLevelPageModel& page = (*List().Data)[0];
        for (int k = 0; k < 4; ++k) {
            const int n = k + 1;
            EXPECT_EQ(page.isLockActiveArr[k], c.locked[k]) << "chapter " << n << " at open level " << c.openLevel;
            EXPECT_TRUE(Active(Slot(n)));
            EXPECT_EQ(Active(Slot(n, "/ObjLock")), c.locked[k]) << "lock marker of chapter " << n;
            // Lock marker and open look exclude each other, so both are checked to catch a slot
            // showing both or neither.
            EXPECT_EQ(Active(Slot(n, "/Content")), !c.locked[k]) << "open look of chapter " << n;
        }
    }
}

TEST_F(ChapterSelectionTest, OnePageHoldsTheFourChaptersWithTheirRangesAndTwoHiddenSlots) {
    Open(12);
    ASSERT_EQ(List().Data->Count(), 1);
    const ChooseLevelPageModel& page = (*List().Data)[0];
    const char* titles[] = {"1-10", "11-22", "23-32", "33-50"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(page.isItemActiveArr[k]);
        EXPECT_EQ(Get<Text>(Slot(k + 1, "/Image/TextTitleOutline"))->text, titles[k]);
        EXPECT_EQ(Get<Text>(Slot(k + 1, "/Image/TextTitleOutline/TextTitle"))->text, titles[k]);
    }
    // Slots 5 and 6 have no chapter: their models are hidden and locked with -1 for both ends, so
    // -1 must not be used as a level.
    for (int k = 4; k < 6; ++k) {
        EXPECT_FALSE(page.isItemActiveArr[k]);
        EXPECT_TRUE(page.isLockActiveArr[k]);
        EXPECT_EQ(page.beginIndexArr[k], -1);
        EXPECT_EQ(page.endIndexArr[k], -1);
        EXPECT_FALSE(Active(Slot(k + 1))) << "slot " << k + 1 << " is hidden";
    }
}

TEST_F(ChapterSelectionTest, WithOnePageTheRightArrowIsDrawnDisabledAndDoesNothing) {
    Open(1);
    EXPECT_FALSE(ArrowShown("Left"));
    EXPECT_TRUE(ArrowShown("Right")) << "with fewer than seven chapters it stays up";
    Button* right = Get<Button>(std::string(kScreen) + "/Arrows/RightArrow");
    EXPECT_FALSE(right->IsInteractable()) << "nothing lies to the right";
    EXPECT_EQ(Get<Image>(std::string(kScreen) + "/Arrows/RightArrow")->stateTint, right->disabledColor);
    Click(std::string(kScreen) + "/Arrows/RightArrow");
    const std::string log = Log::TakeCaptured();
    // The two-page test below finds "click:0  1" after a press that counts; here no such line may
    // appear.
    EXPECT_EQ(log.find("click:0"), std::string::npos) << "a disabled arrow takes no press";
    EXPECT_FALSE(List().IsAnimating());
    EXPECT_EQ(List().realItemViewItemIndex, 0);
}

TEST_F(ChapterSelectionTest, ArrowsPageThroughTwoPagesAndHideWhileTheyScroll) {
    Open(1);
    ChooseLevelPageView& list = List();
    // Four chapters fill only one page, so the second is asked for directly; it lies beyond the
    // table and its six slots stay empty.
    Get<LevelChooseSceneEntry>(std::string(kScreen) + "/Entry")->OnItemCountChangeRequested(2);
    ASSERT_EQ(list.Data->Count(), 2);
    const ChooseLevelPageModel& second = (*list.Data)[1];
    for (int k = 0; k < 6; ++k) {
        EXPECT_FALSE(second.isItemActiveArr[k]);
        EXPECT_TRUE(second.isLockActiveArr[k]);
        EXPECT_EQ(second.beginIndexArr[k], -1);
    }
    Frame();
    Click(std::string(kScreen) + "/Arrows/RightArrow");
    EXPECT_NE(Log::TakeCaptured().find("click:0  1"), std::string::npos);
    EXPECT_TRUE(list.IsAnimating());
    // The target index is set at the click while the scroll is still running, so the index alone
    // does not tell that the page has arrived.
    EXPECT_EQ(list.realItemViewItemIndex, 1);
    EXPECT_FALSE(ArrowShown("Left"));
    EXPECT_FALSE(ArrowShown("Right"));
    Seconds(0.75f);
    EXPECT_FALSE(list.IsAnimating());
    EXPECT_TRUE(ArrowShown("Left"));
    EXPECT_TRUE(ArrowShown("Right")) << "fewer than seven chapters keep it up on the last page too";
    EXPECT_FALSE(Get<Button>(std::string(kScreen) + "/Arrows/RightArrow")->IsInteractable()) << "drawn disabled";
    // One page is one viewport long, so the second rests at an offset of one viewport length; half
    // a unit of difference is allowed.
    EXPECT_NEAR(list.ScrollOffset(), list.ViewportLength(), 0.5f) << "the second page is centred";
    Click(std::string(kScreen) + "/Arrows/LeftArrow");
    Seconds(0.75f);
    EXPECT_EQ(list.realItemViewItemIndex, 0);
    EXPECT_NEAR(list.ScrollOffset(), 0, 0.5f);
}

TEST_F(ChapterSelectionTest, TheHomeButtonSlidesIntoTheCornerAsTheScreenOpens) {
    Open(1);
    auto* rect = Get<RectTransform>(std::string(kScreen) + "/HomeBtn");
    EXPECT_LT(rect->anchoredPosition.x, 80);
    Seconds(0.35f);
    // The slide starts left of x = 80 and must have reached its corner within 0.35 s.
    EXPECT_EQ(rect->anchoredPosition, (Vec2{80, -80}));
}

}  // namespace
}  // namespace ov::test
