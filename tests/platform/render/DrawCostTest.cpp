// What the frame costs the software renderer: SVG sizes read without rasterising, rasters made at
// the drawn size, no blending where it changes nothing, nine-slices and tiles composed once, and
// a level's textures made before its first frame. Each cheaper way must leave the picture as it was.
#include "RenderTestSupport.h"
#include "render/DrawRecorder.h"
#include "render/SliceTable.h"
#include "render/SpriteDraw.h"
#include "render/SpriteRenderer.h"
#include "render/StaticLayer.h"
#include "render/SvgSize.h"
#include "render/TextureCache.h"

namespace ov::test {
namespace {

// The cases fix the order of choice: width and height win over a viewBox, which serves only when
// both are missing. A size of 12.7 by 3.2 is cut down to 12 by 3, not rounded. An attribute counts
// only under its full name, so data-width is no width, and a root tag that never closes gives no
// size.
TEST(SvgDeclaredSize, TheRootElementsSizeIsReadAsTheRasteriserReadsIt) {
    struct Case {
        const char* doc;
        std::optional<Vec2> size;
    };
    const Case cases[] = {
        {"<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'/>", Vec2{40, 20}},
        {"<?xml version=\"1.0\"?>\n<svg width=\"1920px\" height=\"1080px\" viewBox=\"0 0 10 10\">", Vec2{1920, 1080}},
        {"<svg viewBox='0 0 64 32'>", Vec2{64, 32}},
        {"<svg viewBox='0,0,64,32'>", Vec2{64, 32}},
        {"<svg width='12.7' height='3.2'>", Vec2{12, 3}},
        {"<svg width = '8' height = \"9\" >", Vec2{8, 9}},
        // Units the rasteriser converts at its own resolution, and broken or missing sizes, are
        // left to the rasteriser.
        {"<svg width='10mm' height='10mm'>", std::nullopt},
        {"<svg width='100%' height='100%' viewBox='0 0 5 5'>", std::nullopt},
        {"<svg width='40'>", std::nullopt},
        {"<svg data-width='40' data-height='20'>", std::nullopt},
        {"<svgfont width='40' height='20'>", std::nullopt},
        {"<svg width='-4' height='20'>", std::nullopt},
        {"<svg width='40' height='20'", std::nullopt},
        {"no svg at all", std::nullopt},
        {"", std::nullopt},
    };
    // The document itself is printed on a failure, since the cases carry no name.
    for (const Case& c : cases) EXPECT_EQ(SvgSize::Declared(c.doc), c.size) << c.doc;
}

TEST(SvgDeclaredSize, EveryShippedSvgDeclaresTheSizeItsRasterHas) {
    int checked = 0;
    // Walks the source tree's assets, so a newly added SVG is checked without touching this test.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ORVANTIS_SOURCE_ASSETS)) {
        if (entry.path().extension() != ".svg") continue;
        // Binary mode keeps the bytes as they are on disk, with no line-end translation.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::optional<Vec2> declared = SvgSize::Declared(doc);
        // Stops the test here, because the comparison below dereferences the optional.
        ASSERT_TRUE(declared.has_value()) << entry.path() << " says its size plainly, as every shipped SVG does";
        SDL_Surface* raster = IMG_Load(entry.path().string().c_str());
        ASSERT_NE(raster, nullptr) << entry.path();
        EXPECT_EQ(*declared, Vec2(float(raster->w), float(raster->h))) << entry.path();
        SDL_FreeSurface(raster);
        ++checked;
    }
    // A wrong or empty asset folder would otherwise pass with nothing compared.
    EXPECT_GT(checked, 0);
}

// The renderer draws straight into a 64 x 64 surface in memory, so a test can compare whole frames
// pixel by pixel. The cache finds its files in a temporary folder that each test fills for itself.
class DrawCostTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(target);
        // Only joins folder, sprite name and extension: "Sprites/box" with ".svg" becomes
        // Sprites/box.svg under the folder. It holds this, so the cache must not outlive the
        // fixture.
        cache = std::make_unique<TextureCache>(sdl, [this](std::string_view p, std::string_view ext) {
            return dir.path() / (std::string(p) + std::string(ext));
        });
        // The rectangle covers the whole picture, which makes box the opaque sprite. The circle
        // below leaves its corners empty, which makes dot the see-through one.
        WriteText(dir.path() / "Sprites/box.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                  "<rect width='40' height='20' fill='#00ff00'/></svg>");
        WriteText(dir.path() / "Sprites/dot.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                  "<circle cx='10' cy='10' r='8' fill='#ff0000'/></svg>");
        // Drops lines logged so far, so a test that counts log lines counts only its own.
        Log::TakeCaptured();
    }
    // The order matters. The recorder is detached first because it lives on a test's stack. The
    // cache goes before the renderer, since SDL frees a renderer's textures along with it, and the
    // surface goes last because the renderer draws into it.
    void TearDown() override {
        DrawRecorder::Attach(nullptr);
        cache.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
        Log::TakeCaptured();
    }
    std::vector<Uint32> Frame() {
        // SDL may still hold draw calls in its queue; without the flush the surface could show an
        // older picture.
        SDL_RenderFlush(sdl);
        const auto* p = static_cast<const Uint32*>(target->pixels);
        // Copies the pixels, so a later draw cannot change a frame already taken. Reading them as
        // one run works because a row of 64 pixels at 4 bytes has no padding.
        return {p, p + target->w * target->h};
    }
    // Gives each picture the same opaque, non-black ground, so a wrong blend shows up as a
    // different colour. It leaves the draw blend mode at blending for whatever follows.
    void Clear() {
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 20, 30, 40, 255);
        SDL_RenderClear(sdl);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    }
    TempDir dir;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<TextureCache> cache;
};

TEST_F(DrawCostTest, AnSvgsSizeIsKnownWithoutARasterAndItIsRasterisedAtTheSizeItIsDrawn) {
    EXPECT_EQ(cache->NativeSize("Sprites/box"), Vec2(40, 20));
    EXPECT_EQ(cache->TextureCount(), 0u) << "learning the size rasterises nothing";
    // 29 x 14 is not quite the 2:1 of the native 40 x 20, so the raster has to take exactly the
    // size asked for and not the nearest one of the same shape.
    const SpriteImage* drawn = cache->GetSized("Sprites/box", 29, 14);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->width, 29);
    EXPECT_EQ(drawn->height, 14);
    EXPECT_EQ(drawn->native, Vec2(40, 20));
    EXPECT_TRUE(drawn->opaque) << "a picture cut to size keeps no partly covered edge";
    // Compares pointers: the same size must return the same entry, not an equal copy.
    EXPECT_EQ(cache->GetSized("Sprites/box", 29, 14), drawn);
    const SpriteImage* other = cache->GetSized("Sprites/box", 10, 30);  // another aspect
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->width, 10);
    EXPECT_EQ(other->height, 30);
    // One raster for 29 x 14 and one for 10 x 30; the repeated request added none.
    EXPECT_EQ(cache->TextureCount(), 2u);
    const SpriteImage* dot = cache->GetSized("Sprites/dot", 16, 16);
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(dot->opaque);
}

TEST_F(DrawCostTest, ASpriteDrawnAtManySizesStopsGettingRastersOfItsOwn) {
    // Uses up the sprite's allowance with widths 20, 21, 22 and so on, each of which must still
    // come back at its exact size.
    for (int i = 0; i < TextureCache::kMaxSizesPerSprite; ++i)
        ASSERT_EQ(cache->GetSized("Sprites/box", 20 + i, 10)->width, 20 + i);
    const size_t before = cache->TextureCount();
    // 60 x 30 is 1.5 times the native 40 x 20. The next power of two is 2, which gives a raster 80
    // wide.
    const SpriteImage* shared = cache->GetSized("Sprites/box", 60, 30);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->width, 80) << "past the limit: the power-of-two raster at or above the scale";
    // 61 / 40 is 1.525, which also rounds up to 2, so this size shares the raster and the count
    // grows by one for both requests.
    EXPECT_EQ(cache->GetSized("Sprites/box", 61, 30), shared);
    EXPECT_EQ(cache->TextureCount(), before + 1);
}

TEST_F(DrawCostTest, ABrokenSvgWithASizeIsReportedOnceWhenItIsFirstDrawn) {
    // The root tag is complete, so a size of 10 x 10 can be read from it; the cut-off comes only
    // inside the rect.
    WriteText(dir.path() / "Sprites/broken.svg", "<svg width='10' height='10'><rect");
    const Vec2 size = cache->NativeSize("Sprites/broken");
    if (size.x > 0) {
        // The rasteriser may still make an empty picture of a cut-off document; what it must not
        // do is crash or log more than once.
        cache->GetSized("Sprites/broken", 5, 5);
        // A second size asks for a raster of its own, so a failure reported per size and not per
        // sprite would show up as two lines.
        cache->GetSized("Sprites/broken", 6, 6);
    }
    EXPECT_LE(LinesMentioning(Log::TakeCaptured(), "Sprites/broken"), 1);
}

TEST_F(DrawCostTest, OpaquePicturesAndFillsAreCopiedWithoutBlendingAndLookTheSame) {
    const SpriteImage* box = cache->GetSized("Sprites/box", 40, 20);
    const SpriteImage* dot = cache->GetSized("Sprites/dot", 20, 20);
    // The cases below rest on one opaque and one see-through sprite; if either flag were
    // otherwise, their expected modes would mean nothing.
    ASSERT_TRUE(box && dot && box->opaque && !dot->opaque);
    struct Case {
        const char* what;
        const SpriteImage* img;
        Color tint;
        SDL_BlendMode expected;
    };
    // Only alpha decides. A tint that halves red leaves an opaque picture opaque, so it is still
    // copied without blending, while a tint with alpha 0.5 has to blend.
    const Case cases[] = {
        {"opaque, untinted", box, {1, 1, 1, 1}, SDL_BLENDMODE_NONE},
        {"opaque, coloured", box, {0.5f, 1, 1, 1}, SDL_BLENDMODE_NONE},
        {"opaque, faded", box, {1, 1, 1, 0.5f}, SDL_BLENDMODE_BLEND},
        {"see-through", dot, {1, 1, 1, 1}, SDL_BLENDMODE_BLEND},
    };
    for (const Case& c : cases) {
        DrawRecorder rec;
        DrawRecorder::Attach(&rec);
        Clear();
        // The destination has the raster's own size and starts on a whole pixel, so no scaling can
        // add a difference between the two pictures.
        DrawImage(sdl, *c.img, {4, 4, float(c.img->width), float(c.img->height)}, c.tint, 0, {0, 0}, false, false);
        DrawRecorder::Attach(nullptr);
        const std::vector<Uint32> cheap = Frame();
        ASSERT_EQ(rec.calls.size(), 1u) << c.what;
        EXPECT_EQ(rec.calls[0].blend, c.expected) << c.what;
        // The same copy, always blended, is the picture it must match.
        Clear();
        // The reference copy sets no colour or alpha modulation, so in the tinted cases it uses
        // what DrawImage left on the texture. It also leaves the texture blending, so the next
        // case with the same sprite starts from that mode.
        SDL_SetTextureBlendMode(c.img->texture, SDL_BLENDMODE_BLEND);
        const SDL_Rect d{4, 4, c.img->width, c.img->height};
        SDL_RenderCopy(sdl, c.img->texture, nullptr, &d);
        EXPECT_EQ(Frame(), cheap) << c.what;
    }
}

TEST_F(DrawCostTest, ANineSliceDrawnAgainIsOneCopyOfTheSamePicture) {
    WritePng(dir.path() / "Sprites/panel.png", 12, 12, kBlue, 3, kRed);
    const SpriteImage* panel = cache->Get("Sprites/panel");
    ASSERT_TRUE(panel && panel->opaque);
    const SliceBorders borders{3, 3, 3, 3};
    // The fractional edges are deliberate: the composed picture must land on the same pixels as
    // the nine pieces did, rounding included.
    const Rect dst{5.3f, 7.6f, 41.2f, 30.4f};
    std::vector<std::vector<Uint32>> pictures;
    std::vector<size_t> copies;
    // The first pass draws the pieces, the second composes them and the third reuses the result.
    // The recorder is detached before the frame is read and goes out of scope with each pass.
    for (int i = 0; i < 3; ++i) {
        DrawRecorder rec;
        DrawRecorder::Attach(&rec);
        Clear();
        DrawImageSliced(sdl, *cache, *panel, borders, 2, dst, {1, 1, 1, 1}, 0, {0, 0});
        DrawRecorder::Attach(nullptr);
        pictures.push_back(Frame());
        copies.push_back(rec.calls.size());
    }
    EXPECT_EQ(copies[0], 9u) << "drawn once: the nine pieces";
    // The pieces drawn into the composed picture are not recorded, or this pass would count more
    // than the one copy.
    EXPECT_EQ(copies[1], 1u) << "asked again: composed, one copy";
    EXPECT_EQ(copies[2], 1u);
    EXPECT_EQ(pictures[1], pictures[0]);
    EXPECT_EQ(pictures[2], pictures[0]);
    // A faded slice blends its composed picture as it blended the pieces.
    Clear();
    // The overload without a cache draws the pieces directly and so gives the reference picture.
    DrawImageSliced(sdl, *panel, borders, 2, dst, {1, 1, 1, 0.4f}, 0, {0, 0});
    const std::vector<Uint32> faded = Frame();
    Clear();
    // This first faded request may still draw the pieces, so its picture is cleared away and only
    // the next one is compared.
    DrawImageSliced(sdl, *cache, *panel, borders, 2, dst, {1, 1, 1, 0.4f}, 0, {0, 0});
    Clear();
    DrawImageSliced(sdl, *cache, *panel, borders, 2, dst, {1, 1, 1, 0.4f}, 0, {0, 0});
    EXPECT_EQ(Frame(), faded);
}

TEST_F(DrawCostTest, ATiledAreaDrawnAgainIsOneCopyOfTheSamePicture) {
    WritePng(dir.path() / "Sprites/tile.png", 8, 8, kGreen, 2, kRed);
    const SpriteImage* tile = cache->Get("Sprites/tile");
    ASSERT_NE(tile, nullptr);
    const Rect dst{3, 2, 50, 37};
    Clear();
    // Taken from the overload without a cache, as the picture both cached passes must match.
    DrawImageTiled(sdl, *tile, {8, 8}, dst, {1, 1, 1, 1}, 0, {0, 0});
    const std::vector<Uint32> direct = Frame();
    for (int i = 0; i < 2; ++i) {
        DrawRecorder rec;
        DrawRecorder::Attach(&rec);
        Clear();
        DrawImageTiled(sdl, *cache, *tile, {8, 8}, dst, {1, 1, 1, 1}, 0, {0, 0});
        DrawRecorder::Attach(nullptr);
        EXPECT_EQ(Frame(), direct) << "pass " << i;
        // A width of 50 needs 7 tiles of 8 and a height of 37 needs 5, the last ones cut short: 7
        // x 5 = 35 copies. The second pass is a single copy.
        EXPECT_EQ(rec.calls.size(), i == 0 ? 35u : 1u) << "pass " << i;
    }
}

TEST_F(DrawCostTest, PreparingComposesAtTheFirstRequest) {
    WritePng(dir.path() / "Sprites/panel.png", 12, 12, kBlue, 3, kRed);
    const SpriteImage* panel = cache->Get("Sprites/panel");
    ASSERT_NE(panel, nullptr);
    cache->SetPreparing(true);
    DrawImageSliced(sdl, *cache, *panel, {3, 3, 3, 3}, 1, {0, 0, 30, 30}, {1, 1, 1, 1}, 0, {0, 0});
    cache->SetPreparing(false);
    // Attached only after the prepared draw, so it counts the second request alone.
    DrawRecorder rec;
    DrawRecorder::Attach(&rec);
    DrawImageSliced(sdl, *cache, *panel, {3, 3, 3, 3}, 1, {0, 0, 30, 30}, {1, 1, 1, 1}, 0, {0, 0});
    DrawRecorder::Attach(nullptr);
    EXPECT_EQ(rec.calls.size(), 1u);
}

class LevelPreparationTest : public RenderFixture {};

TEST_F(LevelPreparationTest, ALevelsTexturesAreMadeBeforeItsFirstFrameInactivePartsToo) {
    WriteText(assets / "Sprites/Test/back.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='200'>"
              "<rect width='300' height='200' fill='#336699'/></svg>");
    WritePng(assets / "Sprites/Test/frame.png", 12, 12, kBlue, 3, kRed);
    // The slice table names sprites without the leading "Sprites/" that the renderer component
    // uses.
    WriteText(assets / "Sprites/slices.json", R"({"Test/frame": [3, 3, 3, 3]})");
    GameObject* level = Object("Level");
    auto* back = Object("Back", {}, level)->AddComponent<SpriteRenderer>();
    back->sprite = "Sprites/Test/back";
    back->size = {12, 7};
    // Three units to the right at 20 pixels a unit puts the wall's centre at x 160 + 60 = 220, the
    // pixel checked at the end.
    GameObject* later = Object("Section2", {3, 0, 0}, level);
    auto* wall = Object("Wall", {}, later)->AddComponent<SpriteRenderer>();
    wall->sprite = "Sprites/Test/frame";
    wall->size = {2, 3};
    wall->drawMode = SpriteRenderer::DrawMode::Sliced;
    // Switched off after its wall is in place, so preparing has to look into inactive children to
    // find it.
    later->SetActive(false);

    // Reads the pixels back from the renderer in the same format each time, so two readings can be
    // compared directly.
    auto screen = [&] {
        std::vector<Uint32> px(320 * 180);
        SDL_RenderReadPixels(renderer->SdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 320 * 4);
        return px;
    };
    const std::vector<Uint32> before = screen();
    const size_t none = renderer->TextureCount();
    // Called once before renderEveryFrame is set and once after; only the second call may add
    // textures.
    renderer->PrepareTextures(*level);
    EXPECT_EQ(renderer->TextureCount(), none) << "a headless run that draws on request prepares nothing";
    renderer->renderEveryFrame = true;
    renderer->PrepareTextures(*level);
    EXPECT_EQ(screen(), before) << "preparing draws nothing on the frame";
    const size_t made = renderer->TextureCount();
    EXPECT_GE(made, 3u) << "the backdrop, the wall's sprite and its composed slice";

    // Neither the first frame nor the one that shows the second section makes a picture.
    DrawRecorder rec;
    DrawRecorder::Attach(&rec);
    Frame();
    later->SetActive(true);
    Frame();
    DrawRecorder::Attach(nullptr);
    size_t wallCopies = 0, backCopies = 0;
    // The recorder sees textures, not sprites, so each copy is told apart by the size of its
    // texture.
    for (const DrawCall& c : rec.calls) {
        if (c.kind != DrawCall::Kind::Copy) continue;
        int w = 0, h = 0;
        SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
        if (w == 240 && h == 140) ++backCopies;  // 12 x 7 units at 20 pixels a unit
        if (w == 40 && h == 60) ++wallCopies;     // composed at 2 x 3 units
    }
    // Two frames were drawn with the backdrop in both, while the wall was active only in the
    // second.
    EXPECT_EQ(backCopies, 2u) << "the backdrop comes from the raster made at its drawn size";
    EXPECT_EQ(wallCopies, 1u) << "the hidden wall's nine-slice was composed while preparing";
    EXPECT_EQ(renderer->TextureCount(), made) << "no frame made a texture";
    EXPECT_TRUE(Near(Pixel(160, 90), {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1})) << Describe(Pixel(160, 90));
    EXPECT_TRUE(Near(Pixel(220, 90), kBlue)) << Describe(Pixel(220, 90));
}

}  // namespace
}  // namespace ov::test

namespace ov::test {
namespace {

// Builds draw calls by hand in place of recording them, so a test decides exactly which call
// changes from one frame to the next.
class StaticLayerTest : public DrawCostTest {
protected:
    DrawCall Copy(const SpriteImage* img, float x, float y) {
        DrawCall c;
        c.kind = DrawCall::Kind::Copy;
        c.texture = img->texture;
        c.dst = {x, y, float(img->width), float(img->height)};
        // Follows the rule DrawImage is held to above: opaque pictures are copied, others blended.
        c.blend = img->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        return c;
    }
    DrawCall ClearCall() {
        DrawCall c;
        c.kind = DrawCall::Kind::Clear;
        // The same colour as Clear() uses, so a replayed frame starts from the same ground.
        c.color = {20, 30, 40, 255};
        return c;
    }
    // Replays each call singly, with no layer involved, which gives the picture any shortcut must
    // match.
    std::vector<Uint32> OneByOne(const std::vector<DrawCall>& calls) {
        for (const DrawCall& c : calls) StaticLayer::Replay(sdl, c);
        return Frame();
    }
};

TEST_F(StaticLayerTest, TheUnchangedStartOfTheFrameIsCopiedOnceItHeldForTwoFramesAndThePictureStaysTheSame) {
    const SpriteImage* box = cache->GetSized("Sprites/box", 40, 20);
    const SpriteImage* dot = cache->GetSized("Sprites/dot", 16, 16);
    ASSERT_TRUE(box && dot);
    StaticLayer layer;
    // Frame by frame: what moves, and how many calls the picture should give.
    struct Step {
        float dotX;
        float boxY;
        size_t composed;
    };
    const Step steps[] = {
        {0, 5, 0},   // first frame: nothing to compare with
        {3, 5, 0},   // the start held once
        {6, 5, 3},   // held for two frames: clear, box, box
        {9, 5, 3},
        {12, 9, 0},  // the bottom box moved: the run ends at the clear
        {15, 9, 0},
        {18, 9, 3},  // and comes back once it held again
    };
    for (const Step& s : steps) {
        // The order is the drawing order. With boxY going from 5 to 9, the second call differs, so
        // the lower box and everything after it fall out of the run, though the box at (20, 40)
        // has not moved.
        const std::vector<DrawCall> calls = {ClearCall(), Copy(box, 2, s.boxY), Copy(box, 20, 40), Copy(dot, s.dotX, 30)};
        const std::vector<Uint32> expected = OneByOne(calls);
        // Wipes the reference picture, so a layer that drew too little could not pass on what was
        // left there.
        Clear();
        DrawRecorder rec;
        DrawRecorder::Attach(&rec);
        layer.Draw(sdl, calls, 64, 64, cache->Generation());
        DrawRecorder::Attach(nullptr);
        EXPECT_EQ(Frame(), expected) << "dot at " << s.dotX;
        EXPECT_EQ(layer.ComposedCalls(), s.composed) << "dot at " << s.dotX;
        ASSERT_EQ(rec.calls.size(), calls.size()) << "a recorder still sees every call";
    }
}

TEST_F(StaticLayerTest, APictureIsDroppedWhenTexturesGoOrTheFrameChangesSize) {
    const SpriteImage* box = cache->GetSized("Sprites/box", 40, 20);
    ASSERT_NE(box, nullptr);
    StaticLayer layer;
    const std::vector<DrawCall> calls = {ClearCall(), Copy(box, 2, 5), Copy(box, 20, 40)};
    // Three equal frames are the fewest that compose: one to compare with and two in which the
    // calls held. The 7 stands in for the cache's generation.
    for (int i = 0; i < 3; ++i) layer.Draw(sdl, calls, 64, 64, 7);
    EXPECT_EQ(layer.ComposedCalls(), 3u);
    layer.Draw(sdl, calls, 64, 64, 8);
    EXPECT_EQ(layer.ComposedCalls(), 0u) << "another texture may sit at an old one's address";
    for (int i = 0; i < 3; ++i) layer.Draw(sdl, calls, 64, 64, 8);
    EXPECT_EQ(layer.ComposedCalls(), 3u);
    // Only the frame's width changes here, from 64 to 32, with calls and generation as before.
    layer.Draw(sdl, calls, 32, 64, 8);
    EXPECT_EQ(layer.ComposedCalls(), 0u);
}

class RendererStaticLayerTest : public RenderFixture {};

TEST_F(RendererStaticLayerTest, AStillBackdropIsCopiedWholeWhileASpriteMovesOverIt) {
    auto* back = Object("Back")->AddComponent<SpriteRenderer>();
    back->sprite = "Sprites/Test/blue";
    back->size = {10, 6};
    // The sorting orders put backdrop, floor and mover in that order, so what moves is drawn last
    // and the run before it stays whole.
    back->sortingOrder = -10;
    auto* floor = Object("Floor", {0, -3, 0})->AddComponent<SpriteRenderer>();
    floor->sprite = "Sprites/Test/green_wide";
    floor->size = {8, 1};
    floor->sortingOrder = -5;
    GameObject* mover = Object("Mover", {-3, 0, 0});
    auto* red = mover->AddComponent<SpriteRenderer>();
    red->sprite = "Sprites/Test/red";
    red->size = {1, 1};
    for (int i = 0; i < 4; ++i) {
        mover->SetLocalPosition({-3.0f + i, 0, 0});
        // Drawn whole, as a frame is that changes most of the screen (else only the mover's
        // old and new place are drawn, below).
        renderer->ForgetShownFrame();
        Frame();
        // The sprite's centre: 100 in the first frame, then 20 pixels further each time.
        const int x = 160 + (-3 + i) * 20;
        EXPECT_TRUE(Near(Pixel(x, 90), kRed)) << "frame " << i;
        // The sprite reaches 10 pixels from its centre, so 15 to the left is backdrop. In frame 1
        // that is x 105, inside the place it has just left, so a stale red pixel would be seen.
        EXPECT_TRUE(Near(Pixel(x - 15, 90), kBlue)) << "frame " << i;
        EXPECT_TRUE(Near(Pixel(160, 150), kGreen)) << "frame " << i;
    }
    EXPECT_EQ(renderer->StaticLayerCalls(), 3u) << "the clear, the backdrop and the floor";
    floor->color = {1, 1, 1, 0.5f};
    renderer->ForgetShownFrame();
    Frame();
    EXPECT_EQ(renderer->StaticLayerCalls(), 0u) << "the floor changed: the run ends before it";
    // Row 145 lies in both the floor (140 to 160) and the backdrop (30 to 150), so half-faded
    // green mixes with blue. The row 150 used above is where the backdrop ends.
    const Color half = Pixel(160, 145);
    EXPECT_TRUE(Near(half, {0, 0.5f, 0.5f, 1}, 0.03f)) << Describe(half);
}

TEST_F(RendererStaticLayerTest, ASpriteMovingOverAStillFrameRedrawsOnlyWhereItWasAndIs) {
    // The red sprite is 20 pixels a side, from x 90 to 110 before and 190 to 210 after, y 80 to
    // 100. Over the clear colour only those two places are drawn again (a pixel of margin each
    // side); over a backdrop that is scaled, the backdrop is drawn again whole, because a scaled
    // copy cut by a clip samples its texture a fraction of a pixel off.
    struct Case {
        const char* what;
        bool backdrop;
        // The box around everything drawn again. Over the clear colour it runs from 89 to 211, so
        // it spans the gap between the two places as well.
        Rect touched;
    };
    const Case cases[] = {
        {"over the clear colour", false, {89, 79, 122, 22}},
        {"over a scaled backdrop", true, {59, 29, 202, 122}},
    };
    for (const Case& c : cases) {
        // Removes the fixture's camera along with the rest, so the camera is built anew and the
        // fixture's pointer set to it before a frame is drawn.
        engine->scene().Clear();
        GameObject* camObject = Object("Main Camera", {0, 0, -10});
        camObject->tag = "MainCamera";
        camera = camObject->AddComponent<Camera>();
        // Half the height in units: 9 units over 180 pixels give the 20 pixels a unit used in the
        // numbers above.
        camera->orthographicSize = 4.5f;
        camera->backgroundColor = kBackground;
        if (c.backdrop) {
            auto* back = Object("Back")->AddComponent<SpriteRenderer>();
            back->sprite = "Sprites/Test/blue";
            back->size = {10, 6};
            back->sortingOrder = -10;
        }
        GameObject* mover = Object("Mover", {-3, 0, 0});
        auto* red = mover->AddComponent<SpriteRenderer>();
        red->sprite = "Sprites/Test/red";
        red->size = {1, 1};
        Frame();
        const uint64_t shown = renderer->PresentedFrames();
        // Forgets the area of the first, whole frame, which would otherwise hide what the move
        // touches.
        renderer->ForgetTouched();
        Frame();
        EXPECT_EQ(renderer->PresentedFrames(), shown) << c.what << ": nothing changed, nothing is drawn";
        mover->SetLocalPosition({2, 0, 0});
        Frame();
        EXPECT_EQ(renderer->PresentedFrames(), shown + 1) << c.what;
        const Rect t = renderer->Touched();
        EXPECT_NEAR(t.x, c.touched.x, 1.5f) << c.what;
        EXPECT_NEAR(t.y, c.touched.y, 1.5f) << c.what;
        // Compares the right edge and not the width, so each edge has its own tolerance.
        EXPECT_NEAR(t.x + t.w, c.touched.x + c.touched.w, 1.5f) << c.what;
        EXPECT_NEAR(t.y + t.h, c.touched.y + c.touched.h, 1.5f) << c.what;
        EXPECT_TRUE(Near(Pixel(200, 90), kRed)) << c.what;
        EXPECT_FALSE(Near(Pixel(100, 90), kRed)) << c.what << ": where the sprite was, it is gone";
    }
}

}  // namespace
}  // namespace ov::test
