/*
 * Checks how sprites are found, rasterised, counted and dropped by the texture cache, and how
 * slice tables are read. The cache tests write files into a temporary folder and ask for them by
 * path without extension, drawing into a small surface in memory, so no window is needed. The
 * slice tests need no renderer: they load a table, look borders up and compare the captured log
 * with what should have been reported.
 */
#include "RenderTestSupport.h"
#include "render/SliceTable.h"
#include "render/TextureCache.h"

namespace ov::test {
namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(target);
        // The path and extension are joined with nothing between them, so the extension has to
        // bring its own dot.
        cache = std::make_unique<TextureCache>(sdl, [this](std::string_view p, std::string_view ext) {
            return dir.path() / (std::string(p) + std::string(ext));
        });
        Log::TakeCaptured();
    }
    void TearDown() override {
        // The order matters: textures belong to the renderer, so the cache goes first, and the
        // renderer draws into the surface, so the surface goes last.
        cache.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
        Log::TakeCaptured();
    }
    TempDir dir;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<TextureCache> cache;
};

// The two files differ in size, so a native size of 12 x 6 proves that the PNG was taken.
TEST_F(TextureCacheTest, ASpriteIsLoadedOnceAndAPngWinsOverAnSvgOfTheSameName) {
    WritePng(dir.path() / "Sprites/a.png", 12, 6, kRed);
    WriteText(dir.path() / "Sprites/a.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='50' height='50'/>");
    const SpriteImage* first = cache->Get("Sprites/a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->Get("Sprites/a", 3.0f), first) << "a PNG has one texture whatever the scale";
    EXPECT_EQ(cache->NativeSize("Sprites/a"), Vec2(12, 6));
    EXPECT_EQ(cache->TextureCount(), 1u);
}

// A scale of 3.2 rounds up to the step 4, giving 160 x 80 pixels, and 2.5 lands on the same step.
// The native size stays 40 x 20 at every step, so the choice of raster does not change how large a
// sprite is in the world.
TEST_F(TextureCacheTest, SvgsGetOneRasterPerScaleStepWithTheSameAuthoredSize) {
    WriteText(dir.path() / "Sprites/b.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 40 20'>"
              "<rect width='40' height='20' fill='#00ff00'/></svg>");
    const SpriteImage* x1 = cache->Get("Sprites/b", 1);
    const SpriteImage* x4 = cache->Get("Sprites/b", 3.2f);
    ASSERT_TRUE(x1 && x4);
    EXPECT_EQ(x1->width, 40);
    EXPECT_EQ(x4->width, 160);
    EXPECT_EQ(x4->height, 80);
    EXPECT_EQ(x4->native, Vec2(40, 20));
    EXPECT_EQ(cache->Get("Sprites/b", 2.5f), x4) << "the same step reuses its raster";
    EXPECT_EQ(cache->TextureCount(), 2u);
}

// The log is emptied in SetUp, so the single line covers the lookups on both sides of the reset:
// what is known to be missing outlives the textures.
TEST_F(TextureCacheTest, AResetDropsTexturesButNotTheOneLineAboutAMissingSprite) {
    WritePng(dir.path() / "Sprites/a.png", 4, 4, kRed);
    ASSERT_NE(cache->Get("Sprites/a"), nullptr);
    EXPECT_EQ(cache->Get("Sprites/none"), nullptr);
    cache->Reset(sdl);
    EXPECT_EQ(cache->TextureCount(), 0u);
    EXPECT_NE(cache->Get("Sprites/a"), nullptr);
    EXPECT_EQ(cache->Get("Sprites/none"), nullptr);
    EXPECT_EQ(LinesMentioning(Log::TakeCaptured(), "Sprites/none"), 1);
}

TEST(SliceTable, BrokenTablesAndEntriesAreReportedAndTheGoodEntriesKept) {
    struct Case {
        const char* what;
        const char* json;
        // What LoadFile() must return. A bad entry does not make the table unusable: the negative
        // border loses only its own entry.
        bool usable;
        bool hasPanel;
    };
    const Case cases[] = {
        {"good", R"({"UI/panel": [1, 2, 3, 4]})", true, true},
        {"not JSON", "{ nope", false, false},
        {"an array", "[1, 2, 3, 4]", false, false},
        {"one bad entry among good ones", R"({"UI/panel": [1, 2, 3, 4], "UI/bad": [1, 2, 3]})", true, true},
        {"negative border", R"({"UI/panel": [1, -2, 3, 4]})", true, false},
        {"nested past the reader's limit", nullptr, false, false},
    };
    const std::string deep = "{\"UI/panel\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    for (const Case& c : cases) {
        TempDir dir;
        WriteText(dir.path() / "slices.json", c.json ? c.json : deep.c_str());
        SliceTable table;
        Log::TakeCaptured();
        EXPECT_EQ(table.LoadFile(dir.path() / "slices.json"), c.usable) << c.what;
        const std::string log = Log::TakeCaptured();
        // Only this case may leave the log empty. The match is on the text, so the name here and
        // in the table must change together.
        const bool clean = std::string(c.what) == "good";
        EXPECT_EQ(log.empty(), clean) << c.what << ": " << log;
        // Found with the "Sprites/" prefix here and without it below: both forms lead to the key
        // "UI/panel".
        EXPECT_EQ(table.Find("Sprites/UI/panel").has_value(), c.hasPanel) << c.what;
        if (c.hasPanel) {
            EXPECT_EQ(*table.Find("UI/panel"), (SliceBorders{1, 2, 3, 4}));
        }
    }
}

// Reads the table from the source assets, so changing this button's borders there means changing
// the numbers here.
TEST(SliceTable, TheRealTableHasTheStyleGuidesButtons) {
    SliceTable table;
    table.Load(ORVANTIS_SOURCE_ASSETS);
    const auto b = table.Find("Sprites/UI/button_primary");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(*b, (SliceBorders{48, 40, 40, 44}));
}

}  // namespace
}  // namespace ov::test
