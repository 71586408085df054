// What the canvases ask the painter to draw, in which order, where and how strongly.
#include "UITestSupport.h"
#include "engine/Driver.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/RectMask2D.h"
#include "ui/Text.h"

namespace ov::test {
namespace {

// Tests build a tree of canvases and boxes, let the UI draw into a RecordingPainter and examine
// the recorded calls. Of picks the calls of one kind, such as "sprite", "fill" or "clip", in the
// order they were made. The meaning of a call's extra value depends on its kind: an angle, a scale
// or an alpha.
class DrawTest : public UIFixture {
protected:
    // Draws anew with a fresh painter on each call, so a test can change the tree and ask again.
    // Images without a sprite are recorded as "fill" and do not appear in the list.
    std::vector<std::string> DrawnSprites() {
        RecordingPainter p;
        ui().Draw(p);
        std::vector<std::string> out;
        for (const auto& c : p.Of("sprite")) out.push_back(c.what);
        return out;
    }
    Image* Sprite(GameObject* o, const std::string& path) {
        // The object must already have an Image, as those from MakeBox do; the result is used
        // without a null check.
        Image* img = o->GetComponent<Image>();
        img->sprite = path;
        return img;
    }
};

TEST_F(DrawTest, CanvasesDrawBySortingOrderAndChildrenInSiblingOrder) {
    // The canvas with the higher sorting order is made first, so drawing in order of creation
    // would fail the test.
    GameObject* top = MakeCanvas("Top", 2);
    Sprite(MakeBox("T", top, {0, 0}, {10, 10}), "t");
    GameObject* base = MakeCanvas("Base", 1);
    GameObject* panel = MakeBox("Panel", base, {0, 0}, {100, 100});
    Sprite(panel, "panel");
    Sprite(MakeBox("Child", panel, {0, 0}, {10, 10}), "child");
    Sprite(MakeBox("Next", base, {0, 0}, {10, 10}), "next");
    // A parent comes before its child, and the child before the parent's next sibling. "t" is last
    // because its canvas has order 2.
    EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"panel", "child", "next", "t"}));
    panel->SetActive(false);
    EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"next", "t"}));
    top->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"next"}));
}

TEST_F(DrawTest, ImageWithoutSpriteFillsItsRectangleWithItsColour) {
    GameObject* box = MakeBox("Box", MakeCanvas("Canvas"), {0, 0}, {200, 100});
    box->GetComponent<Image>()->color = {1, 0, 0, 1};
    RecordingPainter p;
    ui().Draw(p);
    ASSERT_EQ(p.Of("fill").size(), 1u);
    // The box is centred on a 1280 x 720 screen: (1280 - 200) / 2 = 540 and (720 - 100) / 2 = 310
    // give its top left corner.
    ExpectRectNear(p.Of("fill")[0].rect, {540, 310, 200, 100});
    EXPECT_EQ(p.Of("fill")[0].color, (Color{1, 0, 0, 1}));
}

TEST_F(DrawTest, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = MakeRect("Inner", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = Sprite(MakeBox("Icon", inner, {0, 0}, {10, 10}), "icon");
    img->color = {1, 1, 1, 0.8f};
    Text* t = MakeRect("Label", inner, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Text>();
    t->text = "hi";
    RecordingPainter p;
    ui().Draw(p);
    ASSERT_EQ(p.Of("sprite").size(), 1u);
    // Both groups and the image's own alpha multiply: 0.5 x 0.5 x 0.8 = 0.2. The label below gets
    // the groups' share, 0.5 x 0.5 = 0.25, in extra.
    EXPECT_NEAR(p.Of("sprite")[0].color.a, 0.2f, 1e-6f);
    ASSERT_EQ(p.Of("text").size(), 1u);
    EXPECT_NEAR(p.Of("text")[0].extra, 0.25f, 1e-6f);
}

TEST_F(DrawTest, SizesScaleWithTheCanvas) {
    // 1920 x 1080 is 1.5 times the size the other tests draw at, so the lengths below grow by 1.5:
    // the panel to 300 x 150, the font from 20 to 30, the outline from 2 to 3.
    Screen::SetSize(1920, 1080);
    GameObject* canvas = MakeCanvas("Canvas");
    Image* panel = Sprite(MakeBox("Panel", canvas, {0, 0}, {200, 100}), "panel");
    panel->type = Image::Type::Sliced;
    Text* t = MakeRect("Label", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Text>();
    t->text = "LEVEL 12";
    t->fontSize = 20;
    t->outline = true;
    t->outlineWidth = 2;
    RecordingPainter p;
    ui().Draw(p);
    ASSERT_EQ(p.Of("sliced").size(), 1u);
    // A sliced image is also handed the canvas scale.
    EXPECT_FLOAT_EQ(p.Of("sliced")[0].extra, 1.5f);
    ExpectRectNear(p.Of("sliced")[0].rect, {810, 465, 300, 150});
    ASSERT_EQ(p.Of("text").size(), 1u);
    EXPECT_EQ(p.Of("text")[0].style.size, 30);
    EXPECT_EQ(p.Of("text")[0].style.outlineWidth, 3);
    ExpectRectNear(p.Of("text")[0].rect, {0, 0, 1920, 1080});
}

TEST_F(DrawTest, PreserveAspectFitsTheSpriteInsideItsRectangle) {
    Image* img = Sprite(MakeBox("Logo", MakeCanvas("Canvas"), {0, 0}, {200, 200}), "logo");
    img->preserveAspect = true;
    RecordingPainter p;  // sprites are 100 x 50
    ui().Draw(p);
    // A 100 x 50 sprite fits a 200 x 200 box at twice its size, 200 x 100. The spare height is
    // split evenly, which moves the top from 260 to 310.
    ExpectRectNear(p.Of("sprite")[0].rect, {540, 310, 200, 100});
}

TEST_F(DrawTest, RotatedImageIsDrawnTurnedAboutItsCentre) {
    GameObject* o = MakeBox("Needle", MakeCanvas("Canvas"), {100, 0}, {200, 20});
    Sprite(o, "needle");
    o->SetLocalEulerAngles({0, 0, 30});
    RecordingPainter p;
    ui().Draw(p);
    // The rectangle is recorded unturned, with the angle beside it in extra. Its centre is at x =
    // 640 + 100 = 740, so the left edge is at 740 - 100 = 640.
    ExpectRectNear(p.Of("sprite")[0].rect, {640, 350, 200, 20});
    EXPECT_NEAR(p.Of("sprite")[0].extra, 30, 1e-4f);
}

TEST_F(DrawTest, MaskClipsItsSubtreeAndIsLiftedAfterwards) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* view = MakeBox("View", canvas, {0, 0}, {200, 100});
    view->AddComponent<RectMask2D>();
    Sprite(MakeBox("Page", view, {0, 0}, {600, 100}), "page");
    Sprite(MakeBox("After", canvas, {0, 0}, {10, 10}), "after");
    RecordingPainter p;
    ui().Draw(p);
    const auto clips = p.Of("clip");
    // One call sets the clip and one lifts it. The clip is the view's 200 x 100, not the width of
    // the 600-wide page inside it.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_TRUE(clips[0].hasClip);
    ExpectRectNear(clips[0].rect, {540, 310, 200, 100});
    EXPECT_FALSE(clips[1].hasClip);
}

class ClickCommandTest : public UIFixture {
protected:
    void SetUp() override {
        // The base fixture must be set up first, since the driver and the canvas helpers use its
        // engine. The driver also gets a function that runs one frame.
        UIFixture::SetUp();
        driver = std::make_unique<Driver>(*engine_, [this] { Frame(); });
        ui().RegisterDriverCommands(*driver);
        GameObject* canvas = MakeCanvas("UICanvas");
        GameObject* main = MakeRect("UIMain", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // Layout y points up and screen y down, so -100 puts the button's centre at 360 + 100 =
        // 460, the y that the click reports.
        play = MakeBox("PlayBtn", main, {0, -100}, {200, 80})->AddComponent<Button>();
        play->onClick.AddListener([this] { ++clicks; });
    }
    std::unique_ptr<Driver> driver;
    Button* play = nullptr;
    int clicks = 0;
};

TEST_F(ClickCommandTest, ClickTapsTheCentreAndNamesWhatTookIt) {
    EXPECT_EQ(driver->Execute("click UICanvas/UIMain/PlayBtn"),
              R"({"ok":true,"hit":"UICanvas/UIMain/PlayBtn","x":640,"y":460})");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickCommandTest, CoveredElementReportsTheCoverAndIsNotClicked) {
    GameObject* popup = MakeCanvas("Popup", 10);
    MakeRect("Shade", popup, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>();
    // The command still succeeds when something else takes the tap. The caller has to compare
    // "hit" with the path it asked for.
    EXPECT_EQ(driver->Execute("click UICanvas/UIMain/PlayBtn"), R"({"ok":true,"hit":"Popup/Shade","x":640,"y":460})");
    EXPECT_EQ(clicks, 0);
    Vec2 c;
    EXPECT_EQ(ui().ClickPath("UICanvas/UIMain/PlayBtn", &c), "Popup/Shade");
}

TEST_F(ClickCommandTest, MissingOrInactiveElementIsAnError) {
    EXPECT_EQ(driver->Execute("click UICanvas/Nothing"), R"({"ok":false,"error":"no object \"UICanvas/Nothing\""})");
    // The lookup still finds an inactive object, so the error differs from that of a path that
    // does not exist.
    play->gameObject().SetActive(false);
    EXPECT_EQ(driver->Execute("click UICanvas/UIMain/PlayBtn"),
              R"({"ok":false,"error":"\"UICanvas/UIMain/PlayBtn\" is inactive"})");
    // The direct call meets the same inactive button, here with no place given to receive the
    // centre.
    EXPECT_EQ(ui().ClickPath("UICanvas/UIMain/PlayBtn", nullptr), "");
}

}  // namespace
}  // namespace ov::test
