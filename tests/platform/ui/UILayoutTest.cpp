// Where rectangles land on screen: canvas scale, anchors, pivots, nesting, transforms.
#include <cmath>

#include "UITestSupport.h"
#include "ui/UILayout.h"

namespace ov::test {
namespace {

// One row of the scale table: a screen size, the scaler settings and the scale they must give. The
// reference resolution is left at the scaler's default, which the expected values take as 1280 x
// 720.
struct ScaleCase {
    int w, h;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    float expected;
};

class CanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, ScaleFactorFollowsTheScreenAgainstTheReference) {
    const ScaleCase& c = GetParam();
    CanvasScaler s;
    s.uiScaleMode = c.mode;
    s.screenMatchMode = c.match;
    s.matchWidthOrHeight = c.matchWidthOrHeight;
    // Set for every row, but the constant pixel size row is the one that expects this 2 back; in
    // the others the scale comes from the screen.
    s.scaleFactor = 2;
    EXPECT_NEAR(s.ScaleFactor({float(c.w), float(c.h)}), c.expected, 1e-4f) << c.w << "x" << c.h;
}

using M = CanvasScaler::ScreenMatchMode;
constexpr auto kScreen = CanvasScaler::ScaleMode::ScaleWithScreenSize;
// With match 0 the width ratio decides and with match 1 the height ratio: 1024 x 768 gives 1024 /
// 1280 = 0.8 or 768 / 720 = 1.067. Expand takes the smaller of the two ratios and Shrink the
// larger, so 2560 x 720, with ratios 2 and 1, gives 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CanvasScaleTest,
    ::testing::Values(ScaleCase{1280, 720, kScreen, M::MatchWidthOrHeight, 1, 1.0f},
                      ScaleCase{1920, 1080, kScreen, M::MatchWidthOrHeight, 1, 1.5f},
                      ScaleCase{2340, 1080, kScreen, M::MatchWidthOrHeight, 1, 1.5f},
                      ScaleCase{1024, 768, kScreen, M::MatchWidthOrHeight, 0, 0.8f},
                      ScaleCase{1024, 768, kScreen, M::MatchWidthOrHeight, 1, 768.0f / 720.0f},
                      ScaleCase{720, 1280, kScreen, M::MatchWidthOrHeight, 0, 0.5625f},
                      // Log-space blend: width ratio 2, height ratio 1, halfway gives sqrt(2).
                      ScaleCase{2560, 720, kScreen, M::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
                      ScaleCase{2560, 720, kScreen, M::MatchWidthOrHeight, 7, 1.0f},  // clamped to 1
                      ScaleCase{2560, 720, kScreen, M::Expand, 0, 1.0f},
                      ScaleCase{2560, 720, kScreen, M::Shrink, 0, 2.0f},
                      ScaleCase{640, 480, CanvasScaler::ScaleMode::ConstantPixelSize, M::MatchWidthOrHeight, 0,
                                2.0f}));

// A zero reference width would divide by zero and a zero screen would give a scale of 0, which
// later divisions could not stand. Both fall back to exactly 1.
TEST(CanvasScaler, DegenerateReferenceOrScreenGivesScaleOne) {
    CanvasScaler s;
    s.referenceResolution = {0, 720};
    EXPECT_EQ(s.ScaleFactor({1280, 720}), 1.0f);
    s.referenceResolution = {1280, 720};
    EXPECT_EQ(s.ScaleFactor({0, 0}), 1.0f);
}

// One placement: the RectTransform fields in canvas units and the resulting screen rectangle in
// pixels, with y counted down from the top. The text in what also becomes the test's name.
struct AnchorCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect screen;  // at 1920 x 1080, scale 1.5, canvas 1280 x 720 units
};

// UIFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class AnchorLayoutTest : public UIFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorLayoutTest, RectangleLandsWhereAnchorsPivotAndOffsetsPutIt) {
    const AnchorCase& c = GetParam();
    Screen::SetSize(1920, 1080);
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* o = MakeRect("Box", canvas, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    ExpectRectNear(o->GetComponent<RectTransform>()->ScreenRect(), c.screen);
}

// Top-left corner: 20 right and 30 down in units become (30, 45) in pixels, and 100 x 50 becomes
// 150 x 75. Stretched: the size is added to the anchored span, 1280 - 40 = 1240 and 720 - 20 = 700
// units, or 1860 x 1050 pixels, leaving margins of 30 and 15. Corner pivot: the box's bottom right
// sits at (960, 540), so it starts at (810, 390).
INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchorLayoutTest,
    ::testing::Values(
        AnchorCase{"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {810, 465, 300, 150}},
        // y up inside the canvas: a positive anchored y moves the box up the screen.
        AnchorCase{"centred, moved up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 100},
                   {810, 315, 300, 150}},
        AnchorCase{"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {30, 45, 150, 75}},
        AnchorCase{"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {1830, 990, 75, 75}},
        AnchorCase{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {30, 15, 1860, 1050}},
        AnchorCase{"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 0, 1920, 120}},
        // The pivot is where the anchored position points: pivot (1, 0) hangs the box to the left.
        AnchorCase{"centre anchor, corner pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 100},
                   {810, 390, 150, 150}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique in the suite. "top-left corner" turns into "top_left_corner". The cast to
        // unsigned char is needed because isalnum is undefined for negative values.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

class LayoutTest : public UIFixture {};

// The panel covers x 440 to 840 and y 260 to 460. The child hangs from its bottom right corner, so
// it starts at 840 - 100 = 740 and 460 - 50 = 410.
TEST_F(LayoutTest, ChildAnchorsToItsParentsRectangle) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject* child = MakeRect("Corner", panel, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50});
    ExpectRectNear(child->GetComponent<RectTransform>()->ScreenRect(), {740, 410, 100, 50});
    // Anchors from 0 to 0.5 across and 0 to 1 up take the left half of the panel, 200 x 200, with
    // no size added.
    GameObject* fill = MakeRect("Fill", panel, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRectNear(fill->GetComponent<RectTransform>()->ScreenRect(), {440, 260, 200, 200});
}

TEST_F(LayoutTest, ParentScaleAndRotationCarryToChildrenAboutThePivot) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    panel->SetLocalScale({2, 2, 1});
    GameObject* child = MakeRect("Corner", panel, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50});
    // Doubled about its centre, the panel reaches x 240 to 1040 and y 160 to 560. The child
    // doubles to 200 x 100 and keeps to the corner: 1040 - 200 = 840, 560 - 100 = 460.
    ExpectRectNear(child->GetComponent<RectTransform>()->ScreenRect(), {840, 460, 200, 100});

    panel->SetLocalScale({1, 1, 1});
    GameObject* bar = MakeRect("Bar", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    bar->SetLocalEulerAngles({0, 0, 90});
    // A quarter turn swaps the sides about the centre, so ScreenRect reports the upright box
    // around the turned rectangle: 100 x 200 from (590, 260).
    ExpectRectNear(bar->GetComponent<RectTransform>()->ScreenRect(), {590, 260, 100, 200});
}

TEST_F(LayoutTest, LocalPositionMovesAnElementFromItsAnchoredPlace) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* knob = MakeRect("Knob", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {50, 50});
    knob->SetLocalPosition({25, -100, 0});
    // The local position adds to the anchored one and does not replace it: the centre is at 640 +
    // 10 + 25 = 675 across and 360 + 100 = 460 down, and half the size of 50 comes off each.
    ExpectRectNear(knob->GetComponent<RectTransform>()->ScreenRect(), {650, 435, 50, 50});
}

TEST_F(LayoutTest, ObjectWithoutRectanglePassesItsParentsRectangleOn) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Group has no RectTransform. Its child still stretches over the canvas rectangle, and the
    // group's own offset of 100 shifts the result.
    GameObject* group = scene().CreateObject("Group", canvas);
    group->SetLocalPosition({100, 0, 0});
    GameObject* full = MakeRect("Full", group, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRectNear(full->GetComponent<RectTransform>()->ScreenRect(), {100, 0, 1280, 720});
}

TEST_F(LayoutTest, CornerElementKeepsItsDistanceFromTheCornerOnAWideScreen) {
    Screen::SetSize(2340, 1080);
    GameObject* canvas = MakeCanvas("Canvas");
    // Matching height gives scale 1.5, so the margin of 20 units is 30 pixels and the button 150
    // pixels wide: x is 2340 - 30 - 150 = 2160. After the resize the scale is 1 and x is 1280 - 20
    // - 100 = 1160.
    GameObject* btn = MakeRect("Pause", canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
    const Rect r = btn->GetComponent<RectTransform>()->ScreenRect();
    ExpectRectNear(r, {2160, 30, 150, 150});
    EXPECT_NEAR(2340 - (r.x + r.w), 30, 0.01f);
    // The same element follows a resize without being touched.
    Screen::SetSize(1280, 720);
    ExpectRectNear(btn->GetComponent<RectTransform>()->ScreenRect(), {1160, 20, 100, 100});
}

TEST_F(LayoutTest, ElementOutsideAnyCanvasHasNoScreenRectangle) {
    GameObject* loose = scene().CreateObject("Loose");
    RectTransform* r = loose->AddComponent<RectTransform>();
    // Callers that must tell "no place on screen" from an empty rectangle need Geometry;
    // ScreenRect gives a default Rect in this case.
    EXPECT_FALSE(r->Geometry().has_value());
    EXPECT_EQ(r->ScreenRect(), Rect{});
}

TEST_F(LayoutTest, RootCanvasFillsTheScreenWhateverItsOwnFieldsSay) {
    Screen::SetSize(1920, 1080);
    GameObject* canvas = MakeCanvas("Canvas");
    // A root canvas takes its size from the screen, so this value must have no effect. ScreenRect
    // is in pixels and CanvasRect in units: 1920 / 1.5 = 1280.
    canvas->GetComponent<RectTransform>()->sizeDelta = {10, 10};
    ExpectRectNear(canvas->GetComponent<RectTransform>()->ScreenRect(), {0, 0, 1920, 1080});
    ExpectRectNear(canvas->GetComponent<RectTransform>()->CanvasRect(), {0, 0, 1280, 720});
}

}  // namespace
}  // namespace ov::test
