/*
 * Runs sprites through engine frames and reads pixels back to check where, in what order and in
 * which colour they appear. The expected pixel positions follow from one mapping: the world origin
 * lies at pixel (160, 90), a world unit is 20 pixels, and world up means a smaller y. A test
 * creates objects with Sprite(), changes the renderer's fields, runs Frame() and only then probes,
 * because a change reaches the picture with the next frame. Tests that create objects for each
 * case of a table destroy them before the next case, so that two cases never overlap on screen.
 */
#include "RenderTestSupport.h"
#include <functional>

#include "render/SpriteRenderer.h"
#include "render/TextureCache.h"

namespace ov::test {
namespace {

class SpriteRendererTest : public RenderFixture {
protected:
    SpriteRenderer* Sprite(const std::string& name, const std::string& sprite, Vec3 at, int order = 0,
                           GameObject* parent = nullptr) {
        auto* sr = Object(name, at, parent)->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->pixelsPerUnit = 20;  // the 20 px test sprites are one unit
        sr->sortingOrder = order;
        return sr;
    }
    /// Checks that the screen rectangle [x0, x1) x [y0, y1) shows COLOR and its surroundings do not.
    void ExpectRect(int x0, int y0, int x1, int y1, Color color, const std::string& what) {
        // The third pixel in from each edge is probed, which leaves two pixels of tolerance for
        // rounding at the border. For 150..170 the columns are 152 and 167.
        const int probes[][2] = {{x0 + 2, y0 + 2}, {x1 - 3, y0 + 2}, {x0 + 2, y1 - 3}, {x1 - 3, y1 - 3}};
        for (auto [x, y] : probes)
            EXPECT_TRUE(Near(Pixel(x, y), color)) << what << ": inside at " << x << "," << y << " "
                                                  << Describe(Pixel(x, y));
        // The third pixel beyond the middle of each side, mirroring the inside probes: for
        // 150..170 the columns are 147 and 172. Nothing else may be drawn that close to the
        // rectangle.
        const int outside[][2] = {{x0 - 3, (y0 + y1) / 2}, {x1 + 2, (y0 + y1) / 2}, {(x0 + x1) / 2, y0 - 3},
                                  {(x0 + x1) / 2, y1 + 2}};
        for (auto [x, y] : outside)
            EXPECT_TRUE(Near(Pixel(x, y), kBackground)) << what << ": outside at " << x << "," << y << " "
                                                        << Describe(Pixel(x, y));
    }
};

// A size of {0, 0} leaves the size to the sprite's pixels, so a 20 pixel sprite at 20 pixels per
// unit is one unit wide. The pivot is a fraction of the sprite counted from its bottom-left
// corner, and that point lands on the object's position.
struct PlacementCase {
    const char* what;
    Vec3 position;
    Vec2 size;
    Vec2 pivot;
    Vec3 scale;
    int x0, y0, x1, y1;  // expected screen rectangle
};

// The scaled case shows the arithmetic: x = -2 puts the centre at pixel 160 - 40 = 120, and a
// scale of 2 x 3 makes the sprite 40 x 60 pixels, hence 100..140 by 60..120. In the mirrored case
// the pivot is the left edge, so the sprite would cover 160..180, and the scale of -1 flips it
// about that edge to 140..160.
TEST_F(SpriteRendererTest, SpriteIsDrawnAtTheScreenPixelsOfItsWorldRectangle) {
    const PlacementCase cases[] = {
        {"centred at the origin", {0, 0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1, 1}, 150, 80, 170, 100},
        {"one unit right and up", {1, 1, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1, 1}, 170, 60, 190, 80},
        {"explicit size", {0, 0, 0}, {2, 1}, {0.5f, 0.5f}, {1, 1, 1}, 140, 80, 180, 100},
        {"bottom-left pivot", {0, 0, 0}, {0, 0}, {0, 0}, {1, 1, 1}, 160, 70, 180, 90},
        {"scaled by its object", {-2, 0, 0}, {0, 0}, {0.5f, 0.5f}, {2, 3, 1}, 100, 60, 140, 120},
        {"mirrored with its pivot", {0, 0, 0}, {0, 0}, {0, 0.5f}, {-1, 1, 1}, 140, 80, 160, 100},
    };
    for (const PlacementCase& c : cases) {
        SpriteRenderer* sr = Sprite(c.what, "Sprites/Test/red", c.position);
        sr->size = c.size;
        sr->pivot = c.pivot;
        sr->gameObject().SetLocalScale(c.scale);
        Frame();
        ExpectRect(c.x0, c.y0, c.x1, c.y1, kRed, c.what);
        engine->scene().Destroy(&sr->gameObject());
        // Destroyed objects go at the end of a frame, so this one clears the old sprite away
        // before the next case is set up.
        Frame();
    }
}

// The sprite is 40 x 20 pixels, so 100 pixels per unit give 0.4 x 0.2 units. Once size is set, it
// replaces that result and pixelsPerUnit no longer matters to WorldSize().
TEST_F(SpriteRendererTest, WorldSizeComesFromThePixelsAtPixelsPerUnitUnlessSizeIsSet) {
    SpriteRenderer* sr = Sprite("wide", "Sprites/Test/green_wide", {});
    sr->pixelsPerUnit = 100;
    EXPECT_FLOAT_EQ(sr->WorldSize().x, 0.4f);
    EXPECT_FLOAT_EQ(sr->WorldSize().y, 0.2f);
    sr->size = {3, 1};
    EXPECT_FLOAT_EQ(sr->WorldSize().x, 3);
}

TEST_F(SpriteRendererTest, RotatedSpriteTurnsCounterClockwiseAboutItsPivot) {
    SpriteRenderer* sr = Sprite("bar", "Sprites/Test/green_wide", {});
    sr->pivot = {0, 0.5f};  // a 2 x 1 bar from the origin to the right
    sr->gameObject().SetLocalEulerAngles({0, 0, 90});
    Frame();
    // Turned a quarter counter-clockwise, the bar points up from the origin.
    EXPECT_TRUE(Near(Pixel(160, 60), kGreen)) << Describe(Pixel(160, 60));
    // The unturned bar would cover x 160..200 around row 90, so this pixel shows that it left its
    // old place. A clockwise turn would fail the check above instead, as the bar would then hang
    // below row 90.
    EXPECT_TRUE(Near(Pixel(185, 90), kBackground)) << Describe(Pixel(185, 90));
}

// Two renderers over three frames ask for the same missing sprite, so a message tied to the
// renderer or to the frame would be logged more than once.
TEST_F(SpriteRendererTest, MissingSpriteDrawsNothingAndLogsItsNameOnce) {
    Sprite("ghost", "Sprites/Test/nothing_here", {});
    Sprite("ghost 2", "Sprites/Test/nothing_here", {1, 0, 0});
    for (int i = 0; i < 3; ++i) Frame();
    const std::string log = Log::TakeCaptured();
    const std::string name = "Sprites/Test/nothing_here";
    EXPECT_EQ(LinesMentioning(log, name), 1) << "one line, not one per frame or per renderer:\n" << log;
    EXPECT_TRUE(Near(Pixel(160, 90), kBackground));
}

// One file exists but cannot be decoded, and the other path climbs out of the assets with "..".
// Both must end like a missing sprite: nothing drawn and one log line.
TEST_F(SpriteRendererTest, UndecodableSpriteAndPathsOutsideTheAssetsAreRefusedWithOneLine) {
    WriteText(assets / "Sprites/Test/broken.png", "this is not a PNG");
    const char* sprites[] = {"Sprites/Test/broken", "../outside/secret"};
    for (const char* s : sprites) {
        SpriteRenderer* sr = Sprite(s, s, {});
        Frame();
        // The second frame is what would expose a message repeated on every frame.
        Frame();
        const std::string log = Log::TakeCaptured();
        EXPECT_EQ(LinesMentioning(log, s), 1) << log;
        EXPECT_TRUE(Near(Pixel(160, 90), kBackground));
        engine->scene().Destroy(&sr->gameObject());
    }
}

TEST_F(SpriteRendererTest, SvgSpritesAreDrawnAtTheirAuthoredSize) {
    WriteText(assets / "Sprites/Test/blue_box.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 40 20'>"
              "<rect width='40' height='20' fill='#0000ff'/></svg>");
    Sprite("svg", "Sprites/Test/blue_box", {});
    Frame();
    // 40 x 20 authored pixels at 20 pixels per unit are 2 x 1 units, centred on (160, 90).
    ExpectRect(140, 80, 180, 100, kBlue, "svg");
}

// The result is an exponent e for a raster of native size times 2^e. A scale of 0.6 gives 0,
// because 2^-1 = 0.5 would be too small, while 0.3 gives -1. A scale a rounding error above 1 must
// stay at 0 instead of doubling the raster. The exponent is held between -3 and 2, and the longer
// side adds its own limit: 1920 x 4 = 7680 exceeds 4096, so that case stops at 1.
TEST(SvgRasterScale, SvgsAreRasterisedAtThePowerOfTwoAtOrAboveTheirDrawnScale) {
    struct Case {
        float drawScale;
        Vec2 native;
        int exponent;
    };
    const Case cases[] = {
        {1.0f, {128, 128}, 0},      {1.0000001f, {128, 128}, 0}, {0.6f, {128, 128}, 0}, {0.3f, {128, 128}, -1},
        {1.5f, {128, 128}, 1},      {3.9f, {128, 128}, 2},       {50, {128, 128}, 2},   {0.001f, {128, 128}, -3},
        {2.0f, {1920, 1080}, 1},    {4.0f, {1920, 1080}, 1},  // capped at 4096 pixels a side
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureCache::SvgScaleExponent(c.native, c.drawScale), c.exponent) << c.drawScale;
}

struct OrderCase {
    const char* what;
    int redOrder, blueOrder;
    bool blueFirstInScene;
    Color expected;
};

// Both sprites cover the same pixels, so the colour at the centre is that of the one drawn last.
// The third case keeps the two rules apart: blue comes later in the scene but has the lower order,
// and the order must win.
TEST_F(SpriteRendererTest, HigherSortingOrderIsDrawnOnTopAndTiesFollowSceneOrder) {
    const OrderCase cases[] = {
        {"blue above by order", 0, 1, false, kBlue},
        {"red above by order", 5, -2, false, kRed},
        {"red above by order although blue comes later", 3, 2, false, kRed},
        {"tie: the later one in the scene on top", 0, 0, false, kBlue},
        {"tie with blue first in the scene", 0, 0, true, kRed},
    };
    for (const OrderCase& c : cases) {
        SpriteRenderer *red = nullptr, *blue = nullptr;
        // The objects have no parent, so the order of creation is their order in the scene, which
        // is what decides a tie.
        if (c.blueFirstInScene) {
            blue = Sprite("blue", "Sprites/Test/blue", {});
            red = Sprite("red", "Sprites/Test/red", {});
        } else {
            red = Sprite("red", "Sprites/Test/red", {});
            blue = Sprite("blue", "Sprites/Test/blue", {});
        }
        red->sortingOrder = c.redOrder;
        blue->sortingOrder = c.blueOrder;
        Frame();
        EXPECT_TRUE(Near(Pixel(160, 90), c.expected)) << c.what << " " << Describe(Pixel(160, 90));
        engine->scene().Destroy(&red->gameObject());
        engine->scene().Destroy(&blue->gameObject());
        Frame();
    }
}

// The walk goes A, blue in A, B, red in B, so red is drawn last and ends on top. Had the order of
// creation decided, blue would cover it.
TEST_F(SpriteRendererTest, SceneOrderIsDepthFirstSoChildrenFollowTheirParent) {
    GameObject* a = Object("A");
    GameObject* b = Object("B");
    Sprite("red in B", "Sprites/Test/red", {}, 0, b);
    Sprite("blue in A", "Sprites/Test/blue", {}, 0, a);  // made later, but A comes first
    Frame();
    EXPECT_TRUE(Near(Pixel(160, 90), kRed)) << Describe(Pixel(160, 90));
}

// Each case undoes its own change and checks that the sprite is back. That proves the change was
// what hid it, and it gives the next case a visible sprite to start from.
TEST_F(SpriteRendererTest, HiddenSpritesAreNotDrawn) {
    SpriteRenderer* sr = Sprite("red", "Sprites/Test/red", {});
    struct Case {
        const char* what;
        std::function<void()> hide, show;
    };
    const Case cases[] = {
        {"disabled", [&] { sr->SetEnabled(false); }, [&] { sr->SetEnabled(true); }},
        {"inactive object", [&] { sr->gameObject().SetActive(false); }, [&] { sr->gameObject().SetActive(true); }},
        {"transparent", [&] { sr->color.a = 0; }, [&] { sr->color.a = 1; }},
        {"layer outside the culling mask", [&] { sr->gameObject().layer = 5; camera->cullingMask = ~(1 << 5); },
         [&] { camera->cullingMask = -1; }},
    };
    for (const Case& c : cases) {
        c.hide();
        Frame();
        EXPECT_TRUE(Near(Pixel(160, 90), kBackground)) << c.what;
        c.show();
        Frame();
        EXPECT_TRUE(Near(Pixel(160, 90), kRed)) << c.what;
    }
}

TEST_F(SpriteRendererTest, SlicedAndTiledModesKeepTheSpritesOwnPixelsPerUnit) {
    // 20 x 20: the left half red, the right half blue; a 5 pixel green border for the slices.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 0));
    const SDL_Rect right{10, 0, 10, 20};
    SDL_FillRect(s, &right, SDL_MapRGB(s->format, 0, 0, 255));
    IMG_SavePNG(s, (assets / "Sprites/Test/halves.png").string().c_str());
    SDL_FreeSurface(s);
    WritePng(assets / "Sprites/Test/framed.png", 20, 20, kRed, 5, kGreen);
    // The key leaves out the leading "Sprites/" of the sprite's path. Without this entry the
    // framed sprite would have no borders to slice by.
    WriteText(assets / "Sprites/UI/slices.json", R"({"Test/framed": [5, 5, 5, 5]})");

    struct Case {
        const char* what;
        const char* sprite;
        SpriteRenderer::DrawMode mode;
        int x;  // on screen row 90; the sprite covers x 120..200 (4 units)
        Color expected;
    };
    // The sprite is 80 pixels wide on screen. Tiled copies are 20 pixels each, so the first is red
    // over 120..130 and blue over 130..140, and the second starts red at 140. Simple stretches
    // four times, which moves the change of colour to 160 and widens the 5 pixel border to 20.
    // Column 128 is therefore red when sliced and green when stretched.
    const Case cases[] = {
        {"tiled: second copy starts red", "Sprites/Test/halves", SpriteRenderer::DrawMode::Tiled, 145, kRed},
        {"tiled: first copy's blue half", "Sprites/Test/halves", SpriteRenderer::DrawMode::Tiled, 135, kBlue},
        {"simple stretches instead", "Sprites/Test/halves", SpriteRenderer::DrawMode::Simple, 145, kRed},
        {"simple: blue from the middle", "Sprites/Test/halves", SpriteRenderer::DrawMode::Simple, 165, kBlue},
        {"sliced: border keeps 5 pixels", "Sprites/Test/framed", SpriteRenderer::DrawMode::Sliced, 122, kGreen},
        {"sliced: centre beyond the border", "Sprites/Test/framed", SpriteRenderer::DrawMode::Sliced, 128, kRed},
        {"simple: border stretched to 20 pixels", "Sprites/Test/framed", SpriteRenderer::DrawMode::Simple, 128, kGreen},
    };
    for (const Case& c : cases) {
        SpriteRenderer* sr = Sprite(c.what, c.sprite, {});
        // The size has to differ from the sprite's own 1 x 1 units, otherwise the three modes
        // would give the same picture.
        sr->size = {4, 1};
        sr->drawMode = c.mode;
        Frame();
        EXPECT_TRUE(Near(Pixel(c.x, 90), c.expected)) << c.what << " " << Describe(Pixel(c.x, 90));
        EXPECT_TRUE(Near(Pixel(203, 90), kBackground)) << c.what;
        engine->scene().Destroy(&sr->gameObject());
        Frame();
    }
}

// White times a tint is the tint itself, so the pixel must show the tint's own numbers, including
// the half green and the missing blue.
TEST_F(SpriteRendererTest, TintMultipliesTheSpriteColour) {
    WritePng(assets / "Sprites/Test/white.png", 20, 20, {1, 1, 1, 1});
    SpriteRenderer* sr = Sprite("white", "Sprites/Test/white", {});
    sr->color = {1, 0.5f, 0, 1};
    Frame();
    EXPECT_TRUE(Near(Pixel(160, 90), {1, 0.5f, 0, 1})) << Describe(Pixel(160, 90));
}

}  // namespace
}  // namespace ov::test
