/*
 * Checks which font face is picked for a text, which characters a face can draw, and what happens
 * when font files are missing. The table tests ask CjkFaceFor and a default-built FontSet
 * directly, so their coverage answers depend on the fonts installed on the machine. The last
 * fixture builds its own font folder and renders through TextCache, which is given that folder, so
 * lookup, fallback, logging and drawing are tested together.
 */
#include "text/FontSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Log.h"
#include "text/TextCache.h"
#include "text/TextStyle.h"
#include "platform/text/TextTestSupport.h"

namespace ov {
namespace {

struct CjkCase {
    const char* language;
    const char* text;
    Face face;
};

class CjkFaceChoice : public testing::TestWithParam<CjkCase> {};

TEST_P(CjkFaceChoice, FollowsTheLanguageHintElseTheText) {
    EXPECT_EQ(CjkFaceFor(GetParam().language, DecodeUtf8(GetParam().text)), GetParam().face);
}

// A hint that names a CJK language wins even against the text: "Chinese" with Japanese kana still
// gives the Chinese face. An empty hint or "English" leaves the choice to the text, where Hangul
// gives Korean, kana gives Japanese and Han characters alone give Chinese.
INSTANTIATE_TEST_SUITE_P(Table, CjkFaceChoice,
                         testing::Values(CjkCase{"Japanese", "关卡", Face::Japanese},
                                         CjkCase{"Korean", "", Face::Korean},
                                         CjkCase{"Chinese", "スコア", Face::Chinese},
                                         CjkCase{"ChineseSimplified", "", Face::Chinese},
                                         CjkCase{"ChineseTraditional", "", Face::ChineseTraditional},
                                         CjkCase{"ja", "", Face::Japanese},
                                         CjkCase{"", "레벨 完成", Face::Korean},
                                         CjkCase{"", "スコア 点", Face::Japanese},
                                         CjkCase{"", "关卡", Face::Chinese},
                                         CjkCase{"English", "最高", Face::Chinese}));

TEST(FontCoverage, AnswersPerFace) {
    FontSet fonts;
    EXPECT_TRUE(fonts.Covers(Face::Latin, U'A'));
    EXPECT_TRUE(fonts.Covers(Face::Latin, U'ж'));
    EXPECT_TRUE(fonts.Covers(Face::Latin, U'ß'));
    EXPECT_FALSE(fonts.Covers(Face::Latin, U'中'));
    EXPECT_TRUE(fonts.Covers(Face::Arabic, U'ب'));
    // The Arabic face lacks the ellipsis, yet the Arabic row of the MissingGlyphs table expects
    // nothing missing, because the Latin face supplies it.
    EXPECT_FALSE(fonts.Covers(Face::Arabic, U'…'));
    EXPECT_TRUE(fonts.Covers(Face::Chinese, U'中'));
    EXPECT_TRUE(fonts.Covers(Face::Korean, U'가'));
    EXPECT_TRUE(fonts.Covers(Face::Japanese, U'ア'));
}

struct MissingCase {
    const char* name;
    const char* text;
    const char* language;
    std::u32string missing;
};

class MissingGlyphs : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingGlyphs, ListsOnlyWhatTheChosenFacesCannotDraw) {
    FontSet fonts;
    const std::vector<char32_t> missing = fonts.MissingGlyphs(GetParam().text, GetParam().language);
    EXPECT_EQ(std::u32string(missing.begin(), missing.end()), GetParam().missing);
}

// Each missing character is listed once, in order of first appearance: the three-letter Devanagari
// word repeats its first letter, so two are expected. Tabs, line breaks and the zero-width joiner
// are not counted.
INSTANTIATE_TEST_SUITE_P(
    Table, MissingGlyphs,
    testing::Values(
        MissingCase{"EnglishAndChinese", "Best 最高 score: 12", "", U""},
        MissingCase{"ArabicWithEllipsisFromTheLatinFace", "المستوى 12…", "", U""},
        MissingCase{"KoreanWithJapaneseHint", "레벨 ステージ", "Japanese", U""},
        MissingCase{"ControlsAndJoinersAreIgnored", "a\tb\n\u200Dc", "", U""},
        MissingCase{"DevanagariIsInNoFace", "Go नमन", "", U"नम"},
        MissingCase{"PrivateUseOnceEvenWhenRepeated", "x\uE000y\uE000", "", U"\uE000"}),
    [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

class MissingFontFiles : public testing::Test {
protected:
    // The folder carries the test's name so that the tests of this fixture do not share one, and
    // it is removed first in case an aborted run left files behind.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("ov_fonts_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Log::TakeCaptured();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(MissingFontFiles, FallBackToDejaVuWithOneLogLineNamingTheFile) {
    std::filesystem::create_directories(dir_ / "truetype/dejavu");
    // Only DejaVu is linked in, so the preferred Noto file is sure to be absent while the fallback
    // can be found.
    std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    dir_ / "truetype/dejavu/DejaVuSans.ttf");
    TextCache cache(dir_);
    TextStyle style;
    SDL_Surface* first = cache.Render("Start game", style, 300, 60);
    // A repeated text and then a new one must add no further log line, so the warning is given
    // once per missing file and not once per rendering.
    cache.Render("Start game", style, 300, 60);
    cache.Render("Options", style, 300, 60);
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(test::Lines(log), 1) << log;
    EXPECT_NE(log.find("NotoSans-Regular.ttf"), std::string::npos) << log;
    // The first surface is read after two more Render calls and is not freed here; the cache owns
    // it and must keep it valid.
    EXPECT_GT(test::OpaquePixels(first), 50);
}

TEST_F(MissingFontFiles, WithoutAnyFontGiveAnEmptySurfaceAndOneLogLine) {
    TextCache cache(dir_);
    TextStyle style;
    SDL_Surface* first = cache.Render("Start game", style, 300, 60);
    SDL_Surface* again = cache.Render("Options", style, 300, 60);
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(test::Lines(log), 1) << log;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(first->w, 300);
    // The top byte of a pixel is its alpha, so a count of 0 means that the surface has the
    // requested width but is fully transparent.
    EXPECT_EQ(test::CountPixels(first, [](uint32_t p) { return (p >> 24) != 0; }), 0);
    EXPECT_FALSE(cache.Fonts().Covers(Face::Latin, U'A'));
}

}  // namespace
}  // namespace ov
