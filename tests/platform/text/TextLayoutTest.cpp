/*
 * Checks how LayoutText breaks, cuts, shrinks and places text in a box, and how TextShaper divides
 * a line into runs with a face, direction and position. The layout tests share one FontSet and
 * work on pixel widths measured from real fonts, so they mostly compare results with the box or
 * with each other. Joined puts the lines back together to show that wrapping neither lost nor
 * added characters.
 */
#include "text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

// The words are separated by single spaces, which lets Joined with one space restore the sentence
// exactly.
constexpr const char* kSentence =
    "The quick brown fox jumps over the lazy dog while the pilot keeps the little plane in the air";

class TextLayoutTest : public testing::Test {
protected:
    // TextAlignment inherits these functions, so the fonts are created and deleted once for each
    // of the two suites.
    static void SetUpTestSuite() { fonts_ = new FontSet(); }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }

    static TextStyle Style(TextOverflow overflow, int size = 24, TextAlign align = TextAlign::UpperLeft) {
        TextStyle s;
        s.overflow = overflow;
        s.size = size;
        s.align = align;
        return s;
    }

    /// The lines joined again, with the spaces that wrapping dropped put back between them.
    static std::u32string Joined(const TextLayoutResult& r, std::u32string_view separator) {
        std::u32string out;
        for (size_t i = 0; i < r.lines.size(); ++i) {
            // The separator goes only between lines, so a single line comes back unchanged and
            // none is added at either end.
            if (i > 0) out += separator;
            out += r.lines[i].shaped.text;
        }
        return out;
    }

    static FontSet* fonts_;
};

FontSet* TextLayoutTest::fonts_ = nullptr;

TEST_F(TextLayoutTest, WrapsALongSentenceAtSpacesWithEveryLineWithinTheWidth) {
    const TextLayoutResult r = LayoutText(*fonts_, kSentence, Style(TextOverflow::Wrap), 220, 400);
    // This must be an assertion that stops the test, since lines[1] is read below.
    ASSERT_GE(r.lines.size(), 4u);
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const ShapedLine& line = r.lines[i].shaped;
        EXPECT_LE(line.width, 220);
        // The last line holds whatever words remain, so only the lines before it must fill more
        // than half of the 220 pixels.
        if (i + 1 < r.lines.size()) {
            EXPECT_GT(line.width, 110) << "greedy filling leaves no line half empty here";
        }
        EXPECT_NE(line.text.back(), U' ');
    }
    EXPECT_EQ(Joined(r, U" "), DecodeUtf8(kSentence));
    EXPECT_EQ(r.lines[1].baseline - r.lines[0].baseline, r.lineAdvance);
    EXPECT_TRUE(r.fits);
}

TEST_F(TextLayoutTest, WrapsChineseBetweenAnyCharacters) {
    const char* text = "这是一个很长的中文句子用来测试自动换行功能是否正常";
    const TextLayoutResult r = LayoutText(*fonts_, text, Style(TextOverflow::Wrap), 150, 400);
    ASSERT_GE(r.lines.size(), 3u);
    for (const LaidOutLine& line : r.lines) EXPECT_LE(line.shaped.width, 150);
    // The empty separator shows that a break between Chinese characters drops nothing.
    EXPECT_EQ(Joined(r, U""), DecodeUtf8(text));
}

TEST_F(TextLayoutTest, NeverStartsAJapaneseLineWithClosingPunctuation) {
    const char* text = "今日は、とても良い天気です。明日も晴れるでしょう。ゲームを始めましょう！";
    // Stepping the width by 12 pixels moves the breaks through the text, so that punctuation meets
    // the line end in different places.
    for (int width = 80; width <= 320; width += 12) {
        const TextLayoutResult r = LayoutText(*fonts_, text, Style(TextOverflow::Wrap), width, 1000);
        for (const LaidOutLine& line : r.lines) {
            const char32_t first = line.shaped.text.front();
            EXPECT_TRUE(first != U'、' && first != U'。' && first != U'！') << "width " << width;
        }
        EXPECT_EQ(Joined(r, U""), DecodeUtf8(text));
    }
}

TEST_F(TextLayoutTest, CutsAWordWiderThanTheBoxBetweenLetters) {
    const TextLayoutResult r = LayoutText(*fonts_, "Supercalifragilistic", Style(TextOverflow::Wrap), 60, 400);
    ASSERT_GE(r.lines.size(), 3u);
    for (const LaidOutLine& line : r.lines) EXPECT_LE(line.shaped.width, 60);
    // The word has no space to break at, so it is cut between letters. Joining without a separator
    // also shows that no hyphen was inserted.
    EXPECT_EQ(Joined(r, U""), U"Supercalifragilistic");
}

TEST_F(TextLayoutTest, StartsANewLineAtEveryLineBreakEvenWhenOverflowing) {
    // "\r\n" counts as one break, and the "\n" after it leaves the third line empty. Counting the
    // two characters separately would give five lines.
    const TextLayoutResult r = LayoutText(*fonts_, "One\nTwo\r\n\nFour", Style(TextOverflow::Overflow), 10, 10);
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0].shaped.text, U"One");
    EXPECT_EQ(r.lines[1].shaped.text, U"Two");
    EXPECT_EQ(r.lines[2].shaped.text, U"");
    EXPECT_EQ(r.lines[3].shaped.text, U"Four");
    EXPECT_GT(r.lines[0].shaped.width, 10) << "Overflow keeps text whole";
    // Nothing is cut, yet fits still reports that the text is larger than its box.
    EXPECT_FALSE(r.fits);
}

TEST_F(TextLayoutTest, EllipsisEndsTheLastLineThatFits) {
    const TextLayoutResult probe = LayoutText(*fonts_, "Xg", Style(TextOverflow::Wrap), 220, 400);
    // Two lines need one advance plus the ascent and descent of a single line. Taking this from a
    // probe layout keeps the test independent of the font's exact metrics.
    const int twoLines = probe.lineAdvance + probe.metrics.ascent + probe.metrics.descent;
    const TextLayoutResult r = LayoutText(*fonts_, kSentence, Style(TextOverflow::Ellipsis), 220, twoLines + 2);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.lines[1].shaped.text.back(), U'…');
    // The ellipsis counts towards the width, so words must give way until it fits as well.
    for (const LaidOutLine& line : r.lines) EXPECT_LE(line.shaped.width, 220);
    EXPECT_LE(r.blockHeight, twoLines + 2);
}

TEST_F(TextLayoutTest, EllipsisLeavesTextThatFitsAlone) {
    const TextLayoutResult r = LayoutText(*fonts_, "Play", Style(TextOverflow::Ellipsis), 220, 100);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].shaped.text, U"Play");
    EXPECT_FALSE(r.truncated);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    TextStyle style = Style(TextOverflow::BestFit, 60);
    const TextLayoutResult r = LayoutText(*fonts_, kSentence, style, 300, 120);
    EXPECT_LT(r.size, 60);
    // A result strictly between the minimum and the requested size shows that a fitting size was
    // searched for, not just one of the limits taken.
    EXPECT_GT(r.size, style.minSize);
    EXPECT_TRUE(r.fits);
    EXPECT_GE(r.lines.size(), 2u) << "best fit wraps before it shrinks";
    // Laying out one size larger with plain wrapping, which does not shrink, shows that the chosen
    // size is the largest that fits.
    const TextLayoutResult bigger = LayoutText(*fonts_, kSentence, Style(TextOverflow::Wrap, r.size + 1), 300, 120);
    EXPECT_FALSE(bigger.fits);
}

TEST_F(TextLayoutTest, BestFitKeepsTheSizeOfTextThatFits) {
    const TextLayoutResult r = LayoutText(*fonts_, "OK", Style(TextOverflow::BestFit, 40), 300, 120);
    // The style's size is an upper limit: spare room in the box does not enlarge the text.
    EXPECT_EQ(r.size, 40);
}

TEST_F(TextLayoutTest, BestFitStopsAtTheMinimumSizeAndCutsTheRest) {
    TextStyle style = Style(TextOverflow::BestFit, 40);
    style.minSize = 12;
    const TextLayoutResult r = LayoutText(*fonts_, kSentence, style, 80, 20);
    // The sentence does not fit 80 by 20 pixels even at size 12. Shrinking stops there and the
    // rest is cut with an ellipsis.
    EXPECT_EQ(r.size, 12);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.lines.back().shaped.text.back(), U'…');
}

// The column and row are indices into the expected positions xs and tops in the test below.
struct AlignCase {
    TextAlign align;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
};

class TextAlignment : public TextLayoutTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PlacesTheBlockInTheBox) {
    const TextLayoutResult r = LayoutText(*fonts_, "Hi", Style(TextOverflow::Wrap, 24, GetParam().align), 300, 100);
    ASSERT_EQ(r.lines.size(), 1u);
    const int w = r.lines[0].shaped.width;
    // For a text 40 pixels wide the three positions are 0, 130 and 260. The division drops a
    // remainder, and the layout has to round the same way.
    const int xs[] = {0, (300 - w) / 2, 300 - w};
    const int tops[] = {0, (100 - r.blockHeight) / 2, 100 - r.blockHeight};
    EXPECT_EQ(r.lines[0].x, xs[GetParam().column]);
    EXPECT_EQ(r.top, tops[GetParam().row]);
    EXPECT_EQ(r.lines[0].baseline, r.top + r.metrics.ascent);
}

// Three columns times three rows give nine cases, one for each combination.
INSTANTIATE_TEST_SUITE_P(Table, TextAlignment,
                         testing::Values(AlignCase{TextAlign::UpperLeft, 0, 0}, AlignCase{TextAlign::UpperCenter, 1, 0},
                                         AlignCase{TextAlign::UpperRight, 2, 0}, AlignCase{TextAlign::MiddleLeft, 0, 1},
                                         AlignCase{TextAlign::MiddleCenter, 1, 1}, AlignCase{TextAlign::MiddleRight, 2, 1},
                                         AlignCase{TextAlign::LowerLeft, 0, 2}, AlignCase{TextAlign::LowerCenter, 1, 2},
                                         AlignCase{TextAlign::LowerRight, 2, 2}));

TEST_F(TextLayoutTest, RightToLeftParagraphsTurnLeftAlignmentToRight) {
    const TextLayoutResult r =
        LayoutText(*fonts_, "Start\nابدأ اللعبة", Style(TextOverflow::Wrap, 24, TextAlign::MiddleLeft), 300, 100);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].x, 0);
    // Direction is decided for each paragraph, and the line break starts a new one. The Arabic
    // line therefore ends at the right edge while "Start" stays at 0 under the same alignment.
    EXPECT_EQ(r.lines[1].x, 300 - r.lines[1].shaped.width);
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenBaselines) {
    TextStyle style = Style(TextOverflow::Overflow);
    const TextLayoutResult normal = LayoutText(*fonts_, "A\nB", style, 100, 100);
    style.lineSpacing = 2.0f;
    const TextLayoutResult wide = LayoutText(*fonts_, "A\nB", style, 100, 100);
    // Baselines are whole pixels, so doubling may differ by one through rounding.
    EXPECT_NEAR(wide.lines[1].baseline - wide.lines[0].baseline,
                2 * (normal.lines[1].baseline - normal.lines[0].baseline), 1);
}

TEST(TextShaperTest, DrawsTheDigitsOfAnArabicLabelLeftOfTheWordAndInOrder) {
    FontSet fonts;
    // The shaper is built with the Chinese face, yet the Arabic run below must still get the
    // Arabic one.
    TextShaper shaper(fonts, Face::Chinese, false, 32);
    const std::u32string text = DecodeUtf8("المستوى 12");
    const ShapedLine line = shaper.Shape(text, IsRtlParagraph(text));
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[0].utf8, "12");
    EXPECT_FALSE(line.runs[0].rtl);
    EXPECT_EQ(line.runs[1].face, Face::Arabic);
    EXPECT_TRUE(line.runs[1].rtl);
    EXPECT_STREQ(line.runs[1].scriptTag, "Arab");
    // Runs are stored from left to right, and a run starts where the one before it ends.
    EXPECT_EQ(line.runs[1].x, line.runs[0].width);
    EXPECT_EQ(line.width, line.runs[0].width + line.runs[1].width);
}

TEST(TextShaperTest, JoinsArabicLettersIntoConnectedForms) {
    FontSet fonts;
    TextShaper shaper(fonts, Face::Chinese, false, 32);
    const std::u32string word = DecodeUtf8("اللعبة");
    const int joined = shaper.Shape(word, true).width;
    int isolated = 0;
    // A letter shaped alone has no neighbours to join, so it takes its isolated form. The sum is
    // the width the word would have without joining.
    for (char32_t c : word) isolated += shaper.Shape(std::u32string(1, c), true).width;
    EXPECT_LT(joined, isolated - 4) << "medial forms are narrower than isolated ones";
}

TEST(TextShaperTest, DrawsEachScriptWithItsFace) {
    FontSet fonts;
    TextShaper shaper(fonts, Face::Japanese, false, 32);
    const ShapedLine line = shaper.Shape(DecodeUtf8("Best スコア 100"), false);
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[0].face, Face::Latin);
    EXPECT_EQ(line.runs[1].face, Face::Japanese);
    // The space and digits have no script of their own and take the face of the kana before them,
    // just as the space after "Best" stays Latin.
    EXPECT_EQ(line.runs[1].utf8, "スコア 100");
}

}  // namespace
}  // namespace ov
