/*
 * Draws small scenes into a 320 x 180 frame and checks the result by reading single pixels back. A
 * typical test sets up the camera, sprites, overlays or line drawers, runs a frame, then compares
 * pixels, counters or the captured log. World positions turn into pixels at 20 pixels a unit
 * around the centre (160, 90), with y pointing up in the world and down on the screen. Drawing
 * callbacks hold references to locals of the test, so the frames that call them have to run before
 * those locals go out of scope.
 */
#include <cstring>
#include <fstream>
#include <vector>

#include "RenderTestSupport.h"
#include "render/LineDrawer.h"
#include "render/Painter.h"
#include "render/SpriteRenderer.h"
#include "text/TextCache.h"
#include "text/TextStyle.h"

namespace ov::test {
namespace {

class RendererTest : public RenderFixture {};

// The first byte is widened before its shift: as a plain int, a value of 0x80 or more moved up 24
// bits would not fit. The bytes 0, 0, 1, 64 give 1 x 256 + 64 = 320.
uint32_t BigEndian32(const unsigned char* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

TEST_F(RendererTest, ScreenshotWritesAPngOfTheFrame) {
    camera->backgroundColor = kBlue;
    Frame();
    const std::filesystem::path file = data.path() / "shots" / "frame.png";
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A PNG opens with an 8 byte signature and an IHDR chunk of 4 length, 4 type, 13 data and 4
    // checksum bytes, 33 in all. Passing this check makes the fixed offsets below readable: type
    // at 12, width at 16, height at 20.
    ASSERT_GT(bytes.size(), 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(std::memcmp(bytes.data(), signature, 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 12, "IHDR", 4), 0);
    EXPECT_EQ(BigEndian32(bytes.data() + 16), 320u);
    EXPECT_EQ(BigEndian32(bytes.data() + 20), 180u);
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch counts bytes, so a quarter of it is the row step in 32-bit pixels; this reads the
    // centre, (160, 90).
    const uint32_t px = static_cast<const uint32_t*>(argb->pixels)[90 * (argb->pitch / 4) + 160];
    EXPECT_EQ(px & 0xffffff, 0x0000ffu);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(back);
}

TEST_F(RendererTest, ScreenshotIntoAnUnwritablePlaceFailsWithOneLine) {
    // A regular file stands where the folder would have to be, so the path cannot be created.
    WriteText(data.path() / "file", "x");
    EXPECT_FALSE(renderer->SaveScreenshot(data.path() / "file" / "frame.png"));
    EXPECT_NE(Log::TakeCaptured().find("screenshot"), std::string::npos);
}

// The counts add up as 0 after two unasked frames, 1 after one request, 3 after two frames with
// renderEveryFrame, then 4, because the first PixelAt draws the pending frame and the second reads
// the same picture.
TEST_F(RendererTest, HeadlessFramesAreDrawnOnlyWhenAskedFor) {
    engine->Frame(1 / 60.f);
    engine->Frame(1 / 60.f);
    EXPECT_EQ(renderer->RenderedFrames(), 0u);
    renderer->RequestFrame();
    engine->Frame(1 / 60.f);
    engine->Frame(1 / 60.f);
    EXPECT_EQ(renderer->RenderedFrames(), 1u) << "a request draws one frame";
    renderer->renderEveryFrame = true;
    engine->Frame(1 / 60.f);
    engine->Frame(1 / 60.f);
    EXPECT_EQ(renderer->RenderedFrames(), 3u);
    renderer->renderEveryFrame = false;
    engine->Frame(1 / 60.f);
    renderer->PixelAt(0, 0);  // reading a frame not drawn yet draws it
    renderer->PixelAt(1, 1);
    EXPECT_EQ(renderer->RenderedFrames(), 4u);
}

TEST_F(RendererTest, WithoutAMainCameraTheFrameIsClearedToBlack) {
    // Red tells the two outcomes apart: a red pixel would mean the untagged camera still cleared
    // the frame.
    camera->backgroundColor = kRed;
    camera->gameObject().tag = "Untagged";
    Frame();
    EXPECT_TRUE(Near(Pixel(10, 10), {0, 0, 0, 1}));
}

// The red sprite covers 150 to 170 across and 80 to 100 down. The green overlay of order -1 hides
// it completely, and the blue one of order 5 takes its upper left quarter although it was added
// first. The line lies on row 95, since 90 + 0.25 x 20 = 95, so column 168 is white there and
// still green on row 98.
TEST_F(RendererTest, OverlaysDrawOverTheWorldByOrderThenEndOfFrameLinesOverThem) {
    auto* sr = Object("red")->AddComponent<SpriteRenderer>();
    sr->sprite = "Sprites/Test/red";
    sr->pixelsPerUnit = 20;
    std::vector<int> order;
    renderer->AddOverlay(5, [&](Painter& p) {
        order.push_back(5);
        p.FillRect({150, 80, 10, 10}, kBlue);
    });
    renderer->AddOverlay(-1, [&](Painter& p) {
        order.push_back(-1);
        p.FillRect({150, 80, 20, 20}, kGreen);
    });
    renderer->AddEndOfFrameDrawer({}, [&](LineDrawer& lines) {
        order.push_back(100);
        lines.Line({-4, -0.25f, 0}, {4, -0.25f, 0}, {1, 1, 1, 1});  // screen row 95
    });
    Frame();
    EXPECT_EQ(order, (std::vector<int>{-1, 5, 100}));
    EXPECT_TRUE(Near(Pixel(155, 85), kBlue));
    EXPECT_TRUE(Near(Pixel(165, 85), kGreen));
    EXPECT_TRUE(Near(Pixel(175, 85), kBackground)) << "the world sprite is covered where the overlays are";
    EXPECT_TRUE(Near(Pixel(168, 95), {1, 1, 1, 1})) << Describe(Pixel(168, 95));
    EXPECT_TRUE(Near(Pixel(168, 98), kGreen));
}

TEST_F(RendererTest, DrawersGoWithTheirOwnerOrWhenRemoved) {
    GameObject* owner = Object("owner");
    int overlays = 0, lines = 0;
    renderer->AddOverlay(0, [&](Painter&) { ++overlays; }, owner);
    const DrawerId kept = renderer->AddOverlay(0, [&](Painter&) { ++overlays; });
    renderer->AddEndOfFrameDrawer(owner, [&](LineDrawer&) { ++lines; });
    Frame();
    EXPECT_EQ(overlays, 2);
    EXPECT_EQ(lines, 1);
    engine->scene().Destroy(owner);
    // A headless engine frame draws nothing unasked, so this one leaves both counters alone; the
    // drawn frame after it adds a single call, from the overlay without an owner.
    engine->Frame(1 / 60.f);  // the destroy happens at the end of this frame
    Frame();
    EXPECT_EQ(overlays, 3);
    EXPECT_EQ(lines, 1);
    renderer->RemoveOverlay(kept);
    Frame();
    EXPECT_EQ(overlays, 3);
}

TEST_F(RendererTest, AnOverlayAddedWhileDrawingStartsNextFrame) {
    int late = 0;
    bool added = false;
    renderer->AddOverlay(0, [&](Painter&) {
        // Order -5 sorts before the overlay now running, and the flag lets only one be added, so
        // the count of 1 after the second frame is exact.
        if (!added) renderer->AddOverlay(-5, [&](Painter&) { ++late; });
        added = true;
    });
    Frame();
    EXPECT_EQ(late, 0);
    Frame();
    EXPECT_EQ(late, 1);
}

TEST_F(RendererTest, EndOfFrameLinesAreInTheLocalSpaceAskedForAndRecorded) {
    GameObject* o = Object("mesh", {2, 1, 0});
    o->SetLocalScale({2, 2, 1});
    renderer->AddEndOfFrameDrawer(o, [&](LineDrawer& lines) {
        ASSERT_EQ(lines.Cameras().size(), 1u);
        EXPECT_EQ(lines.Cameras()[0], camera);
        lines.SetTransform(o);
        // Points are taken in pairs. With scale 2 and position (2, 1), local (1, 0) becomes (4, 1)
        // and (0, 1) becomes (2, 3). The middle of the first line, (3, 1), falls on pixel (160 +
        // 60, 90 - 20) = (220, 70).
        lines.Lines({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, kRed);
    });
    Frame();
    const auto& drawn = renderer->LastFrameLines();
    ASSERT_EQ(drawn.size(), 2u) << "an odd last point is left out";
    EXPECT_EQ(drawn[0].a, Vec3(2, 1, 0));
    EXPECT_EQ(drawn[0].b, Vec3(4, 1, 0));
    EXPECT_EQ(drawn[1].b, Vec3(2, 3, 0));
    EXPECT_TRUE(Near(Pixel(220, 70), kRed)) << Describe(Pixel(220, 70));
}

TEST_F(RendererTest, SetSizeChangesTheOutputAndKeepsSpritesDrawing) {
    auto* sr = Object("red")->AddComponent<SpriteRenderer>();
    sr->sprite = "Sprites/Test/red";
    sr->pixelsPerUnit = 20;
    Frame();
    renderer->SetSize(640, 360);
    EXPECT_EQ(renderer->ScreenSize(), Vec2(640, 360));
    Frame();
    // Twice the height at the same orthographic size: 40 pixels a unit around (320, 180).
    EXPECT_TRUE(Near(Pixel(302, 162), kRed));
    // The sprite is one unit wide, now 40 pixels, so it spans 300 to 340 and column 296 lies just
    // outside it.
    EXPECT_TRUE(Near(Pixel(296, 180), kBackground));
    renderer->SetSize(320, 180);
}

class PainterTest : public RenderFixture {
protected:
    /// Draws with the painter as the only overlay of one frame.
    void Paint(std::function<void(Painter&)> f) {
        // Removing the overlay after the frame keeps pictures from adding up when a test paints
        // several times. The drawn frame stays readable afterwards.
        const DrawerId id = renderer->AddOverlay(0, std::move(f));
        Frame();
        renderer->RemoveOverlay(id);
    }
};

TEST_F(PainterTest, SlicedSpritesKeepTheirBordersWithEitherKeyForm) {
    // 30 x 30 with a 10 pixel red border round a green centre.
    WritePng(assets / "Sprites/UI/frame.png", 30, 30, kGreen, 10, kRed);
    WritePng(assets / "Sprites/UI/frame2.png", 30, 30, kGreen, 10, kRed);
    // One key leaves out the Sprites/ prefix and the other has it; both have to find the borders.
    WriteText(assets / "Sprites/UI/slices.json", R"({"UI/frame": [10, 10, 10, 10], "Sprites/UI/frame2": [10, 10, 10, 10]})");
    for (const char* sprite : {"Sprites/UI/frame", "Sprites/UI/frame2"}) {
        // Kept borders are 10 pixels wide. Stretching 30 to 120 would make them 40 wide, so column
        // 15 tells the two apart.
        Paint([&](Painter& p) { p.DrawSpriteSliced(sprite, {0, 0, 120, 60}, {1, 1, 1, 1}); });
        EXPECT_TRUE(Near(Pixel(5, 30), kRed)) << sprite;
        EXPECT_TRUE(Near(Pixel(15, 30), kGreen)) << sprite << ": a stretched sprite would still be red here";
        EXPECT_TRUE(Near(Pixel(60, 55), kRed)) << sprite;
        EXPECT_TRUE(Near(Pixel(60, 30), kGreen)) << sprite;
    }
    // Scaled borders: twice as wide.
    Paint([&](Painter& p) { p.DrawSpriteSliced("Sprites/UI/frame", {0, 0, 120, 60}, {1, 1, 1, 1}, 2); });
    EXPECT_TRUE(Near(Pixel(15, 30), kRed));
    EXPECT_TRUE(Near(Pixel(25, 30), kGreen));
}

TEST_F(PainterTest, SpriteWithoutSliceBordersIsStretchedWithOneLine) {
    WritePng(assets / "Sprites/UI/plain.png", 30, 30, kGreen, 10, kRed);
    for (int i = 0; i < 2; ++i) Paint([&](Painter& p) { p.DrawSpriteSliced("Sprites/UI/plain", {0, 0, 120, 60}, {1, 1, 1, 1}); });
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(LinesMentioning(log, "Sprites/UI/plain"), 1) << log;
    EXPECT_TRUE(Near(Pixel(30, 30), kRed)) << "a third of the width is border when stretched";
}

TEST_F(PainterTest, SpritesFillRectsAndClipLandWhereAsked) {
    Paint([&](Painter& p) {
        p.DrawSprite("Sprites/Test/blue", {10, 10, 40, 20}, {1, 1, 1, 1});
        // The clip lets through columns 100 to 120 of a fill spanning 80 to 160. It has to be
        // lifted before the line, or the line would be missing at column 200.
        p.SetClip(Rect{100, 0, 20, 180});
        p.FillRect({80, 50, 80, 20}, kGreen);
        p.SetClip(std::nullopt);
        p.DrawLine({0, 150}, {320, 150}, kRed, 4);
    });
    EXPECT_TRUE(Near(Pixel(45, 25), kBlue));
    EXPECT_TRUE(Near(Pixel(55, 25), kBackground));
    EXPECT_TRUE(Near(Pixel(110, 60), kGreen));
    EXPECT_TRUE(Near(Pixel(90, 60), kBackground)) << "clipped away";
    EXPECT_TRUE(Near(Pixel(200, 151), kRed));
    EXPECT_EQ(renderer->painter().SpriteSize("Sprites/Test/green_wide"), Vec2(40, 20));
    EXPECT_EQ(renderer->painter().SpriteSize("Sprites/Test/none"), Vec2(0, 0));
}

TEST_F(PainterTest, TextIsDrawnInsideItsBoxAndUnchangedLabelsAreNotRenderedAgain) {
    TextStyle style;
    style.size = 40;
    style.color = {1, 1, 1, 1};
    const Rect box{100, 40, 120, 100};
    auto draw = [&](Painter& p) { p.DrawText("Hi", style, box); };
    Paint(draw);
    int lit = 0, outside = 0;
    for (int y = 0; y < 180; y += 2)
        for (int x = 0; x < 320; x += 2) {
            const bool on = Pixel(x, y).r > 0.5f;
            if (on && box.Contains({float(x), float(y)})) ++lit;
            if (on && !box.Contains({float(x), float(y)})) ++outside;
        }
    EXPECT_GT(lit, 10);
    EXPECT_EQ(outside, 0);
    const auto before = renderer->text().Stats();
    for (int i = 0; i < 3; ++i) Paint(draw);
    const auto after = renderer->text().Stats();
    // Hits are compared as well as misses, because a cache lookup that succeeds would leave the
    // misses unchanged.
    EXPECT_EQ(after.misses, before.misses);
    EXPECT_EQ(after.hits, before.hits) << "the label's texture is reused without asking the text cache";
}

TEST_F(PainterTest, LabelsThatChangeEveryFrameKeepTheirSurfacesWithinTheBudget) {
    // A run timer drawn as labels, a new one every frame (an outlined one: the glyph atlas draws
    // only plain text). Without a bound its surfaces pile up beside the textures drawn from them.
    TextStyle style;
    style.size = 40;
    style.outline = true;
    const Rect box{10, 10, 300, 100};
    for (int tick = 0; tick < 400; ++tick) {
        const std::string label = "00:" + std::to_string(1000 + tick);
        Paint([&](Painter& p) { p.DrawText(label, style, box); });
    }
    EXPECT_LE(renderer->text().Stats().bytes, Renderer::kLabelSurfaceBytes);
    EXPECT_GT(renderer->text().Stats().entries, 1u) << "a few recent labels stay";
    int lit = 0;
    // Row 60 is the middle of the box, which spans rows 10 to 110.
    for (int x = 10; x < 310; x += 2) lit += Pixel(x, 60).r > 0.5f;
    EXPECT_GT(lit, 5) << "the last label is drawn";
    // The first label's surface went long ago: drawn again, it is made again.
    const auto before = renderer->text().Stats();
    Paint([&](Painter& p) { p.DrawText("00:1000", style, box); });
    EXPECT_EQ(renderer->text().Stats().misses, before.misses + 1);
}

}  // namespace
}  // namespace ov::test
