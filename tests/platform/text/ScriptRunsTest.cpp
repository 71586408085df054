/*
 * Checks the steps that prepare a string for shaping: decoding UTF-8 to code points, cutting them
 * into script runs, finding the paragraph direction and putting the runs in visual order. A bidi
 * test decodes first, then passes the same line to ResolveScripts and VisualRuns, so that run
 * positions index the decoded text and not its bytes.
 */
#include "text/ScriptRuns.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

struct SplitCase {
    const char* name;
    const char* text;
    // Ranges are half open and count code points. In "スコア: 100点" three kana, a colon, a space and
    // three digits make 0 to 8, and the last character is 8 to 9.
    std::vector<ScriptRun> runs;
};

class ScriptRunSplitting : public testing::TestWithParam<SplitCase> {};

TEST_P(ScriptRunSplitting, GroupsDigitsSpacesAndPunctuationWithTheSurroundingScript) {
    EXPECT_EQ(SplitScriptRuns(DecodeUtf8(GetParam().text)), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptRunSplitting,
    testing::Values(
        SplitCase{"Latin", "Hello, world 42!", {{Script::Latin, 0, 16}}},
        SplitCase{"GreekAndCyrillicAreLatinFace", "Привет κόσμε", {{Script::Latin, 0, 12}}},
        SplitCase{"ArabicWithDigits", "المستوى 12", {{Script::Arabic, 0, 10}}},
        SplitCase{"LeadingDigitsJoinTheFollowingScript", "12 المستوى", {{Script::Arabic, 0, 10}}},
        SplitCase{"JapaneseKanaThenKanji", "スコア: 100点", {{Script::Japanese, 0, 8}, {Script::Han, 8, 9}}},
        SplitCase{"LatinThenJapanese", "Best スコア!", {{Script::Latin, 0, 5}, {Script::Japanese, 5, 9}}},
        SplitCase{"Korean", "레벨 3 완료", {{Script::Hangul, 0, 7}}},
        SplitCase{"Chinese", "关卡 12 完成。", {{Script::Han, 0, 9}}},
        SplitCase{"OnlyDigitsStayCommon", "123 456", {{Script::Common, 0, 7}}},
        SplitCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

std::u32string RunText(std::u32string_view line, const TextRun& run) {
    return std::u32string(line.substr(run.begin, run.end - run.begin));
}

TEST(BidiOrder, PutsTheDigitsOfAnArabicLabelLeftOfTheArabicRunAndKeepsThemInOrder) {
    const std::u32string line = DecodeUtf8("المستوى 12");
    ASSERT_TRUE(IsRtlParagraph(line));
    const std::vector<TextRun> runs = VisualRuns(line, ResolveScripts(line), true);
    // Script splitting keeps this text as one Arabic run. Ordering splits it in two, because the
    // digits read left to right inside a right-to-left line.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(RunText(line, runs[0]), U"12");
    EXPECT_FALSE(runs[0].Rtl());
    // The space follows the word in logical order and stays in its run, so it is drawn between
    // word and digits.
    EXPECT_EQ(RunText(line, runs[1]), DecodeUtf8("المستوى "));
    EXPECT_TRUE(runs[1].Rtl());
    EXPECT_EQ(runs[1].script, Script::Arabic);
}

TEST(BidiOrder, LeavesLeftToRightTextInLogicalOrder) {
    const std::u32string line = DecodeUtf8("Level 12 スコア");
    ASSERT_FALSE(IsRtlParagraph(line));
    const std::vector<TextRun> runs = VisualRuns(line, ResolveScripts(line), false);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(RunText(line, runs[0]), U"Level 12 ");
    EXPECT_EQ(RunText(line, runs[1]), DecodeUtf8("スコア"));
    EXPECT_FALSE(runs[0].Rtl() || runs[1].Rtl());
}

TEST(BidiOrder, PlacesAnEmbeddedArabicWordRightOfTheLatinTextBeforeIt) {
    const std::u32string line = DecodeUtf8("Play العب now");
    // The first strong letter is Latin, so the paragraph runs left to right and both spaces go
    // with the Latin runs.
    const std::vector<TextRun> runs = VisualRuns(line, ResolveScripts(line), IsRtlParagraph(line));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(RunText(line, runs[0]), U"Play ");
    EXPECT_EQ(RunText(line, runs[1]), DecodeUtf8("العب"));
    EXPECT_TRUE(runs[1].Rtl());
    EXPECT_EQ(RunText(line, runs[2]), DecodeUtf8(" now"));
}

TEST(BidiDirection, IsTakenFromTheFirstStrongCharacter) {
    EXPECT_TRUE(IsRtlParagraph(DecodeUtf8("12 مرحبا Hello")));
    EXPECT_FALSE(IsRtlParagraph(DecodeUtf8("12 Hello مرحبا")));
    // Digits have no strong direction, so the answer falls back to left to right.
    EXPECT_FALSE(IsRtlParagraph(DecodeUtf8("123")));
    EXPECT_FALSE(IsRtlParagraph(U""));
}

TEST(Utf8, ReplacesMalformedBytesAndRoundTripsValidText) {
    // The literal is split because "\xFFb" would be read as one longer hex escape.
    EXPECT_EQ(DecodeUtf8("a\xFF" "b"), U"a\uFFFDb");
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");  // overlong '/'
    // E4 announces three bytes and only two are there. Each byte gets its own replacement, not the
    // sequence as a whole.
    EXPECT_EQ(DecodeUtf8("\xE4\xB8"), U"\uFFFD\uFFFD");  // cut short
    const std::string mixed = "Größe مرحبا 世界 😀";
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(mixed)), mixed);
}

}  // namespace
}  // namespace ov
