// Which element a pointer hits: the topmost raycast target in draw order.
#include "UITestSupport.h"
#include "ui/CanvasGroup.h"
#include "ui/RectMask2D.h"
#include "ui/Text.h"

namespace ov::test {
namespace {

// Centre of the 1280 x 720 screen that the fixture sets. The scale is 1 there, so canvas units and
// pixels are the same length throughout these tests.
constexpr Vec2 kCentre{640, 360};

class RaycastTest : public UIFixture {};

// A covers x 540 to 740 and B 590 to 790, so both contain the centre but 560 belongs to A alone.
// Moving A to index 1 makes it the last sibling, hence the top one.
TEST_F(RaycastTest, LaterSiblingIsOnTop) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* a = MakeBox("A", canvas, {0, 0}, {200, 200});
    MakeBox("B", canvas, {50, 0}, {200, 200});
    EXPECT_EQ(HitName(kCentre), "B");
    EXPECT_EQ(HitName({560, 360}), "A");  // only A reaches that far left
    a->SetSiblingIndex(1);
    EXPECT_EQ(HitName(kCentre), "A");
}

// Inner covers x 590 to 690 within Panel's 440 to 840, so 790 falls on the bare panel. After
// starts at 890 and overlaps neither.
TEST_F(RaycastTest, ChildIsAboveItsParent) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeBox("Panel", canvas, {0, 0}, {400, 400});
    MakeBox("Inner", panel, {0, 0}, {100, 100});
    MakeBox("After", canvas, {300, 0}, {100, 100});
    EXPECT_EQ(HitName(kCentre), "Inner");
    EXPECT_EQ(HitName({640 + 150, 360}), "Panel");
    EXPECT_EQ(HitName({640 + 300, 360}), "After");
}

TEST_F(RaycastTest, CanvasWithHigherSortingOrderIsOnTopWhateverTheSceneOrder) {
    GameObject* high = MakeCanvas("High", 5);
    MakeBox("HighBox", high, {0, 0}, {100, 100});
    GameObject* low = MakeCanvas("Low", 0);
    MakeBox("LowBox", low, {0, 0}, {100, 100});
    EXPECT_EQ(HitName(kCentre), "HighBox");
    // The order is changed with no frame in between: the next hit test must already use the new
    // value.
    high->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(HitName(kCentre), "LowBox");
    // Equal orders keep the scene order: the later root is on top.
    high->GetComponent<Canvas>()->sortingOrder = 0;
    EXPECT_EQ(HitName(kCentre), "LowBox");
}

// One way to make an element stop taking the pointer, with a text that names the test and is
// printed on failure.
struct IgnoredCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table may not capture. It receives Top and
    // reaches Holder through Parent().
    void (*spoil)(GameObject& top);
};

class IgnoredTargetTest : public UIFixture, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredTargetTest, PointerPassesThroughToTheElementBelow) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeBox("Below", canvas, {0, 0}, {200, 200});
    // Holder has no image, so it cannot take the hit itself; it exists so that a case can change
    // Top's parent.
    GameObject* holder = MakeRect("Holder", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* top = MakeBox("Top", holder, {0, 0}, {200, 200});
    // Checks that Top is hit to begin with. Without this, a case could pass for a reason other
    // than its own change.
    ASSERT_EQ(HitName(kCentre), "Top");
    GetParam().spoil(*top);
    EXPECT_EQ(HitName(kCentre), "Below") << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IgnoredTargetTest,
    ::testing::Values(
        IgnoredCase{"raycastTarget false", [](GameObject& o) { o.GetComponent<Image>()->raycastTarget = false; }},
        IgnoredCase{"image disabled", [](GameObject& o) { o.GetComponent<Image>()->SetEnabled(false); }},
        IgnoredCase{"object inactive", [](GameObject& o) { o.SetActive(false); }},
        IgnoredCase{"parent inactive", [](GameObject& o) { o.Parent()->SetActive(false); }},
        IgnoredCase{"group blocks no raycasts",
                    [](GameObject& o) { o.Parent()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        IgnoredCase{"a text, which is no target by default",
                    [](GameObject& o) {
                        // The image is switched off so that the text is the one graphic left on
                        // Top; otherwise the image would still take the hit.
                        o.GetComponent<Image>()->SetEnabled(false);
                        o.AddComponent<Text>()->text = "label";
                    }},
        IgnoredCase{"outside its mask",
                    [](GameObject& o) {
                        // The mask covers the left 40% of the screen; the box stays at the centre.
                        GameObject* h = o.Parent();
                        // Holder now ends at x = 0.4 * 1280 = 512 and its centre is 256. Moving
                        // the box by 384 puts it back at 256 + 384 = 640, so the pointer is still
                        // inside the box, and the mask alone rules it out.
                        h->AddComponent<RectMask2D>();
                        h->GetComponent<RectTransform>()->anchorMax = {0.4f, 1};
                        o.GetComponent<RectTransform>()->anchoredPosition = {384, 0};
                    }}),
    [](const auto& info) {
        // Turns the case's text into a valid GoogleTest name by replacing everything but letters
        // and digits with underscores.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A group above that lets raycasts through wins over one below that blocks, until the lower group
// ignores its parents, which ends the lookup at that group.
TEST_F(RaycastTest, GroupThatBlocksAgainUnderOneThatDoesNotStillPassesThrough) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeBox("Below", canvas, {0, 0}, {200, 200});
    GameObject* outer = MakeRect("Outer", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    outer->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* top = MakeBox("Top", outer, {0, 0}, {200, 200});
    top->AddComponent<CanvasGroup>();  // blocks, but the outer group still says no
    EXPECT_EQ(HitName(kCentre), "Below");
    top->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_EQ(HitName(kCentre), "Top");
}

// HighBox lies over LowBox at the same place, so a disabled canvas that still took part would show
// up as "HighBox" or as no hit.
TEST_F(RaycastTest, DisabledCanvasIsNeitherHitNorInTheWay) {
    GameObject* low = MakeCanvas("Low", 0);
    MakeBox("LowBox", low, {0, 0}, {100, 100});
    GameObject* high = MakeCanvas("High", 1);
    MakeBox("HighBox", high, {0, 0}, {100, 100});
    high->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(HitName(kCentre), "LowBox");
}

// The bar covers x 540 to 740 and y 350 to 370, so (730, 360) is inside and (640, 330) outside.
// After a quarter turn it covers x 630 to 650 and y 260 to 460, which reverses both answers: the
// test must follow the turned shape.
TEST_F(RaycastTest, HitFollowsRotationAndRectangleEdges) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* bar = MakeBox("Bar", canvas, {0, 0}, {200, 20});
    EXPECT_EQ(HitName({640 + 90, 360}), "Bar");
    EXPECT_EQ(HitName({640, 360 - 30}), "(none)");
    bar->SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(HitName({640 + 90, 360}), "(none)");
    EXPECT_EQ(HitName({640, 360 - 90}), "Bar");
    // Edges belong to the rectangle (screen x 190 to 290, y 310 to 410).
    MakeBox("Box", canvas, {-400, 0}, {100, 100});
    EXPECT_EQ(HitName({190, 310}), "Box");
    EXPECT_EQ(HitName({290, 410}), "Box");
    EXPECT_EQ(HitName({290.5f, 360}), "(none)");
    EXPECT_EQ(HitName({240, 309.5f}), "(none)");
}

// With no canvas at all the hit test must return null, which HitName would turn into "(none)".
TEST_F(RaycastTest, EmptySceneHitsNothing) { EXPECT_EQ(ui().HitTest(kCentre), nullptr); }

}  // namespace
}  // namespace ov::test
