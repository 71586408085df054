/*
 * Renders labels through a shared TextCache and checks both what lands on the SDL surfaces and
 * when the cache draws anew. A test sets up a TextStyle, calls Render with text, style and box,
 * then reads the pixels or compares the hit, miss and entry counts in Stats. The surfaces stay the
 * cache's own: the tests hold plain pointers and free none of them, so a pointer is good only
 * while its entry is kept. Since the cache outlives a single test, SetUp restores the budget and
 * clears the entries first.
 */
#include "text/TextCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "text/FontSet.h"
#include "platform/text/TextTestSupport.h"

namespace ov {
namespace {

class TextCacheTest : public testing::Test {
protected:
    // The static pointer serves this suite and the parameterized one derived from it. GoogleTest
    // runs the pair of suite hooks for both, one suite after the other, so the teardown has to
    // delete the cache before the next suite makes its own.
    static void SetUpTestSuite() { cache_ = new TextCache(); }
    static void TearDownTestSuite() {
        delete cache_;
        cache_ = nullptr;
    }
    void SetUp() override {
        // Some tests shrink the budget, one of them to a single byte. Without this reset the next
        // test would see its labels evicted early.
        cache_->SetBudget(32u << 20);
        cache_->Clear();
    }

    static TextCache* cache_;
};

TextCache* TextCacheTest::cache_ = nullptr;

struct LabelCase {
    const char* language;
    const char* text;
};

// TextCacheTest already derives from testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class LabelInEveryLanguage : public TextCacheTest, public testing::WithParamInterface<LabelCase> {};

TEST_P(LabelInEveryLanguage, RendersVisibleGlyphsWithNoneMissing) {
    TextStyle style;
    style.language = GetParam().language;
    SDL_Surface* s = cache_->Render(GetParam().text, style, 400, 80);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 400);
    EXPECT_EQ(s->h, 80);
    // The pixel checks in this file rely on this layout: alpha in the top byte, then red, green
    // and blue.
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_GT(test::OpaquePixels(s), 100);
    // The pixel count would also pass if just some of the characters were drawn, so the fonts are
    // asked separately which ones they lack.
    EXPECT_TRUE(cache_->Fonts().MissingGlyphs(GetParam().text, GetParam().language).empty());
}

INSTANTIATE_TEST_SUITE_P(Table, LabelInEveryLanguage,
                         testing::Values(LabelCase{"Arabic", "ابدأ اللعبة، المستوى 12"},
                                         LabelCase{"Chinese", "开始游戏，第 12 关"},
                                         LabelCase{"English", "Start game, level 12"},
                                         LabelCase{"French", "Commencer la partie « niveau 12 »"},
                                         LabelCase{"German", "Spiel starten – Größe über"},
                                         LabelCase{"Italian", "Inizia la partita, è già"},
                                         LabelCase{"Japanese", "ゲームを始める、レベル12"},
                                         LabelCase{"Korean", "게임 시작, 레벨 12"},
                                         LabelCase{"Portuguese", "Iniciar o jogo – ação"},
                                         LabelCase{"Russian", "Начать игру, уровень 12"},
                                         LabelCase{"Spanish", "¿Empezar la partida? Año"}),
                         [](const testing::TestParamInfo<LabelCase>& info) {
                             // The language becomes part of the test name, so it must be unique in
                             // the table and made of letters, digits or underscores.
                             return std::string(info.param.language);
                         });

TEST_F(TextCacheTest, AnUnchangedLabelIsAHitReturningTheSameSurface) {
    TextStyle style;
    SDL_Surface* first = cache_->Render("Score 10", style, 200, 50);
    const TextCacheStats before = cache_->Stats();
    // The text is put together at run time, so it is a different string object with equal
    // characters. A hit here shows that the lookup goes by content and not by address.
    SDL_Surface* again = cache_->Render(std::string("Score ") + "10", style, 200, 50);
    const TextCacheStats after = cache_->Stats();
    EXPECT_EQ(first, again);
    EXPECT_EQ(after.misses, before.misses);
    EXPECT_EQ(after.hits, before.hits + 1);
    EXPECT_EQ(after.entries, 1u);
}

TEST_F(TextCacheTest, AnyChangeOfTextStyleOrBoxIsAMiss) {
    TextStyle style;
    // Taken before the first Render, which is a miss too. That one and the four variants (text,
    // colour, language, width) make the 5 misses and 5 entries expected below.
    const TextCacheStats before = cache_->Stats();
    cache_->Render("Score 10", style, 200, 50);
    TextStyle red = style;
    red.color = {1, 0, 0, 1};
    TextStyle japanese = style;
    japanese.language = "Japanese";
    cache_->Render("Score 11", style, 200, 50);
    cache_->Render("Score 10", red, 200, 50);
    cache_->Render("Score 10", japanese, 200, 50);
    cache_->Render("Score 10", style, 201, 50);
    EXPECT_EQ(cache_->Stats().misses, before.misses + 5);
    EXPECT_EQ(cache_->Stats().hits, before.hits);
    EXPECT_EQ(cache_->Stats().entries, 5u);
    EXPECT_NE(TextCache::Key("a", style, 1, 1), TextCache::Key("a", red, 1, 1));
    EXPECT_EQ(TextCache::Key("a", red, 1, 1), TextCache::Key("a", red, 1, 1));
}

// The shadow falls on whole pixels, so a label that scales (its shadow offset with it) is the same
// label until the offset rounds to another pixel.
TEST_F(TextCacheTest, AShadowOffsetDifferingByAFractionOfAPixelIsTheSameLabel) {
    TextStyle style;
    style.shadow = true;
    style.shadowOffset = {0, -3};
    TextStyle scaled = style;
    // Rounded to whole pixels, {0.2, -3.1} becomes {0, -3}, the same as the first style, while
    // -3.6 below becomes -4 and needs another key.
    scaled.shadowOffset = {0.2f, -3.1f};
    TextStyle further = style;
    further.shadowOffset = {0, -3.6f};
    SDL_Surface* first = cache_->Render("Play", style, 200, 60);
    EXPECT_EQ(cache_->Render("Play", scaled, 200, 60), first);
    EXPECT_EQ(TextCache::Key("Play", style, 200, 60), TextCache::Key("Play", scaled, 200, 60));
    EXPECT_NE(TextCache::Key("Play", style, 200, 60), TextCache::Key("Play", further, 200, 60));
    // The third style was only turned into a key and never rendered, so it adds no entry.
    EXPECT_EQ(cache_->Stats().entries, 1u);
}

TEST_F(TextCacheTest, EvictsTheLeastRecentlyUsedLabelBeyondTheBudget) {
    TextStyle style;
    cache_->Render("A", style, 100, 100);  // about 40 kB each
    cache_->Render("B", style, 100, 100);
    // The budget is set to exactly what two labels take, 100 x 100 pixels of 4 bytes each, so a
    // third one of that size must push one out.
    const size_t budget = cache_->Stats().bytes;
    cache_->SetBudget(budget);
    cache_->Render("A", style, 100, 100);  // A is now the most recent
    cache_->Render("C", style, 100, 100);  // pushes B out
    EXPECT_EQ(cache_->Stats().entries, 2u);
    const uint64_t misses = cache_->Stats().misses;
    // A is still held, so the miss count stays. This hit also makes A newer than C, so rendering B
    // again evicts C and leaves two entries.
    cache_->Render("A", style, 100, 100);
    EXPECT_EQ(cache_->Stats().misses, misses);
    cache_->Render("B", style, 100, 100);
    EXPECT_EQ(cache_->Stats().misses, misses + 1);
    EXPECT_LE(cache_->Stats().bytes, budget);
    EXPECT_EQ(cache_->Stats().entries, 2u);
}

TEST_F(TextCacheTest, KeepsTheLabelJustRenderedEvenOverBudget) {
    // One byte is less than any surface needs; this one takes about 300 x 300 x 4 = 360,000. The
    // newest entry has to survive all the same, or the caller would get a pointer to a freed
    // surface.
    cache_->SetBudget(1);
    SDL_Surface* s = cache_->Render("Big", TextStyle{}, 300, 300);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(cache_->Stats().entries, 1u);
    EXPECT_GT(test::OpaquePixels(s), 0);
}

TEST_F(TextCacheTest, UsesStraightAlphaSoEdgesKeepTheTextColour) {
    TextStyle style;
    style.color = {1, 0.5f, 0, 1};
    SDL_Surface* s = cache_->Render("Wave", style, 200, 60);
    int visible = 0, wrong = 0;
    test::ForEachPixel(s, [&](uint32_t p) {
        if ((p >> 24) == 0) return;
        ++visible;
        // The colour {1, 0.5, 0} is 0xFF8000 in bytes, and even a faint edge pixel must hold it in
        // full, with just its alpha lowered. With premultiplied alpha a half-covered pixel would
        // read about 0x804000 and count as wrong.
        wrong += (p & 0xFFFFFF) != 0xFF8000 ? 1 : 0;
    });
    EXPECT_GT(visible, 100);
    EXPECT_EQ(wrong, 0);
}

TEST_F(TextCacheTest, ColourAlphaScalesCoverage) {
    TextStyle style;
    style.color = {1, 1, 1, 0.5f};
    SDL_Surface* s = cache_->Render("Wave", style, 200, 60);
    uint32_t highest = 0;
    test::ForEachPixel(s, [&](uint32_t p) { highest = std::max(highest, p >> 24); });
    // The inside of a stroke is fully covered, so its alpha is the colour's own: 0.5 x 255 =
    // 127.5. The tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(static_cast<int>(highest), 128, 1);
}

TEST_F(TextCacheTest, DrawsTheOutlineBehindTheGlyphs) {
    TextStyle plain;
    TextStyle outlined = plain;
    outlined.outline = true;
    outlined.outlineWidth = 2;
    SDL_Surface* a = cache_->Render("Hello", plain, 300, 80);
    // The first surface is still read after this call, so both must fit the budget: 300 x 80 x 4 =
    // 96,000 bytes each, far below the 32 MiB from SetUp.
    SDL_Surface* b = cache_->Render("Hello", outlined, 300, 80);
    // Only pure black and pure white are counted. Antialiased pixels where fill and outline blend
    // fall in neither group.
    const int black = test::CountPixels(b, [](uint32_t p) { return p == 0xFF000000; });
    const int white = test::CountPixels(b, [](uint32_t p) { return p == 0xFFFFFFFF; });
    EXPECT_GT(black, 100);
    EXPECT_GT(white, 100) << "the fill stays on top of the outline";
    EXPECT_GT(test::OpaquePixels(b), test::OpaquePixels(a));
}

TEST_F(TextCacheTest, DrawsTheShadowOffsetRightAndDown) {
    TextStyle style;
    // With the glyph in the upper left corner, the box has room to the right and below for the
    // shadow.
    style.align = TextAlign::UpperLeft;
    style.shadow = true;
    style.shadowColor = {0, 0, 1, 1};
    // A negative y moves the shadow down, while the rows of the surface count downwards. The
    // expected row difference is therefore +6.
    style.shadowOffset = {6, -6};
    SDL_Surface* s = cache_->Render("I", style, 100, 80);
    // Blue pixels lie right of and below the white ones.
    int whiteMaxX = -1, blueMaxX = -1, whiteMaxY = -1, blueMaxY = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            // The pitch is in bytes and may include padding at the end of a row, so it is divided
            // by 4 to step in pixels instead of using the width.
            const uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
            if (p == 0xFFFFFFFF) whiteMaxX = std::max(whiteMaxX, x), whiteMaxY = std::max(whiteMaxY, y);
            if (p == 0xFF0000FF) blueMaxX = std::max(blueMaxX, x), blueMaxY = std::max(blueMaxY, y);
        }
    }
    SDL_UnlockSurface(s);
    // The maxima start at -1, so a colour that was never found stops the test here and does not
    // yield a meaningless difference.
    ASSERT_GE(whiteMaxX, 0);
    ASSERT_GE(blueMaxX, 0);
    EXPECT_NEAR(blueMaxX - whiteMaxX, 6, 1);
    EXPECT_NEAR(blueMaxY - whiteMaxY, 6, 1);
}

TEST_F(TextCacheTest, OverflowGrowsTheSurfaceAroundTheBox) {
    TextStyle style;
    style.overflow = TextOverflow::Overflow;
    TextOffset offset;
    SDL_Surface* s = cache_->Render("A label far wider than its box", style, 100, 20, &offset);
    EXPECT_GT(s->w, 100);
    EXPECT_LT(offset.x, 0);
    EXPECT_LT(offset.y, 0);
    // The offset places the surface relative to the box. With a surface 220 wide and an offset of
    // -60, 60 pixels stick out on the left and 220 - 100 - 60 = 60 on the right.
    EXPECT_NEAR(-offset.x, s->w - 100 + offset.x, 1) << "centred: as much left of the box as right";
    TextOffset again;
    // The same label again is answered from the cache, and the offset must be filled in on that
    // path as well.
    cache_->Render("A label far wider than its box", style, 100, 20, &again);
    EXPECT_EQ(again.x, offset.x);
}

TEST_F(TextCacheTest, SurvivesGarbageAndDegenerateBoxes) {
    TextStyle style;
    style.size = 100000;
    style.lineSpacing = -3;
    style.minSize = -5;
    // The bytes FF and FE never occur in UTF-8, and C3 begins a two-byte character that is cut off
    // by the end of the string. The box has no width and a negative height, yet a surface at least
    // one pixel wide must come back.
    SDL_Surface* a = cache_->Render("\xFF\xFE garbage \xC3", style, 0, -20);
    ASSERT_NE(a, nullptr);
    EXPECT_GE(a->w, 1);
    // The huge size, negative spacing and negative minimum size set above stay in force for the
    // two calls that follow.
    style.overflow = TextOverflow::BestFit;
    EXPECT_NE(cache_->Render("", style, 50, 50), nullptr);
    style.overflow = TextOverflow::Ellipsis;
    EXPECT_NE(cache_->Render("text", style, 1, 1), nullptr);
}

}  // namespace
}  // namespace ov
