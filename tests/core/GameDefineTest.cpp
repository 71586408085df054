// The game's constants and the stored vibration setting.
#include "core/GameDefine.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/CoreFixture.h"
#include "data/Prefs.h"

namespace ov::test {
namespace {

using GameDefineTest = CoreFixture;

// Gives the absent value a text of its own, so that "none" and "false" cannot be confused and a
// failed comparison prints readable words.
std::string Show(std::optional<bool> v) { return v ? (*v ? "true" : "false") : "none"; }

TEST_F(GameDefineTest, VibrateMutedHasThreeStatesStoredUnderItsKey) {
    const std::string key(GameDefine::VibrationKey);
    EXPECT_EQ(key, "OV_VibrationKey");
    EXPECT_EQ(Show(GameDefine::VibrateMuted()), "none") << "a fresh installation";

    GameDefine::SetVibrateMuted(false);
    EXPECT_EQ(Show(GameDefine::VibrateMuted()), "false");
    EXPECT_TRUE(engine().prefs().HasKey(key));
    // The default of -1 differs from both stored values, so a lost entry cannot pass for a stored
    // 0.
    EXPECT_EQ(engine().prefs().GetInt(key, -1), 0);

    GameDefine::SetVibrateMuted(true);
    EXPECT_EQ(Show(GameDefine::VibrateMuted()), "true");
    EXPECT_EQ(engine().prefs().GetInt(key, -1), 1);

    // The third state is the lack of an entry: nullopt deletes the key and stores no special
    // number.
    GameDefine::SetVibrateMuted(std::nullopt);
    EXPECT_EQ(Show(GameDefine::VibrateMuted()), "none");
    EXPECT_FALSE(engine().prefs().HasKey(key));
}

// One stored integer and the text Show must give for it.
struct StoredCase {
    int stored;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StoredCase. Without it a failure would print the struct's raw bytes, pointer included.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.stored; }

// CoreFixture already brings the test base class, so only the parameter interface is added.
// TestWithParam would bring in a second one.
class VibrateStoredTest : public CoreFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(VibrateStoredTest, AnyStoredIntegerOtherThanZeroReadsAsMuted) {
    // Written straight to the store, since SetVibrateMuted takes a bool and could not produce
    // values such as 5 or -1.
    engine().prefs().SetInt("OV_VibrationKey", GetParam().stored);
    EXPECT_EQ(Show(GameDefine::VibrateMuted()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, VibrateStoredTest,
                         ::testing::Values(StoredCase{0, "false"}, StoredCase{1, "true"}, StoredCase{5, "true"},
                                           StoredCase{-1, "true"}));

// The text "1" reads as false although the integer 1 reads as true. HasKey alone decides between
// "none" and a value, and the type then decides whether the default applies.
TEST_F(GameDefineTest, AVibrationValueStoredAsTextReadsAsNotMuted) {
    // The entry exists, but not as an integer: read with the default 0.
    engine().prefs().SetString("OV_VibrationKey", "1");
    EXPECT_EQ(Show(GameDefine::VibrateMuted()), "false");
}

TEST_F(GameDefineTest, TheVibrationSettingSurvivesARestart) {
    GameDefine::SetVibrateMuted(true);
    // The old engine goes first, in a statement of its own. A plain assignment would build the new
    // engine while the old one still had the same data folder open.
    engine_.reset();
    engine_ = std::make_unique<Engine>(EngineConfig{dataDir(), assetsDir(), true});
    EXPECT_EQ(Show(GameDefine::VibrateMuted()), "true");
}

struct RegionCase {
    const char* region;
    const char* language;
};

void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.region; }

class LanguageForRegionTest : public ::testing::TestWithParam<RegionCase> {};

// Matching is exact: CHE gives German, while the lower-case che, the two-letter CH and the empty
// region match no list and fall back to English.
TEST_P(LanguageForRegionTest, TheRegionsListChoosesTheLanguage) {
    EXPECT_EQ(GameDefine::LanguageForRegion(GetParam().region), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, LanguageForRegionTest,
    ::testing::Values(RegionCase{"CMR", "English"}, RegionCase{"CHE", "German"}, RegionCase{"BEL", "French"},
                      RegionCase{"PRK", "Korean"}, RegionCase{"SWE", "English"}, RegionCase{"ALB", "Arabic"},
                      RegionCase{"TWN", "Chinese"}, RegionCase{"SMR", "Italian"}, RegionCase{"JPN", "Japanese"},
                      RegionCase{"STP", "Portuguese"}, RegionCase{"BLR", "Russian"}, RegionCase{"VEN", "Spanish"},
                      RegionCase{"", "English"}, RegionCase{"che", "English"}, RegionCase{"CH", "English"}));

TEST(GameDefineLists, EveryCountryStandsInOneListOnlyAndTheListsHaveTheirSizes) {
    std::map<std::string, std::string> owner;
    int total = 0;
    // Runs one list through all the checks. The owner map and the total are shared between the
    // calls, which is how a code repeated in a later list gets noticed.
    auto add = [&](const auto& list, const char* language) {
        for (std::string_view code : list) {
            ++total;
            EXPECT_EQ(code.size(), 3u) << code;
            // emplace keeps the first owner when the code is already there, so the message can
            // name both lists. A code repeated within one list fails here as well.
            auto [it, fresh] = owner.emplace(std::string(code), language);
            EXPECT_TRUE(fresh) << code << " is in " << it->second << " and " << language;
            EXPECT_EQ(GameDefine::LanguageForRegion(code), language) << code;
        }
    };
    add(GameDefine::LanguageArbicArr, "Arabic");
    add(GameDefine::LanguageChineseArr, "Chinese");
    add(GameDefine::LanguageEnglishArr, "English");
    add(GameDefine::LanguageFrenchArr, "French");
    add(GameDefine::LanguageGermanArr, "German");
    add(GameDefine::LanguageItalianArr, "Italian");
    add(GameDefine::LanguageJapaneseArr, "Japanese");
    add(GameDefine::LanguageKoreanArr, "Korean");
    add(GameDefine::LanguagePortugueseArr, "Portuguese");
    add(GameDefine::LanguageRussianArr, "Russian");
    add(GameDefine::LanguageSpanishArr, "Spanish");
    // One term for each list, in the order of the add calls above, 154 in all. A country added to
    // a list needs its term raised too.
    EXPECT_EQ(total, 23 + 4 + 69 + 20 + 4 + 2 + 1 + 2 + 7 + 4 + 18);
    EXPECT_EQ(GameDefine::LanguageArr.size(), 11u);
    EXPECT_EQ(GameDefine::LanguageArr[0], "Arabic");
    EXPECT_EQ(GameDefine::LanguageArr[10], "Spanish");
}

// Returns the zero-based index of the range holding the level, both ends included, or -1 outside
// all of them. Level 22 fails the first range (1 to 10) and fits the second (11 to 22), giving 1.
int ChapterOf(int level) {
    for (size_t i = 0; i < GameDefine::LevelNumberBeginArr.size(); ++i)
        if (level >= GameDefine::LevelNumberBeginArr[i] && level <= GameDefine::LevelNumberEndArr[i])
            return static_cast<int>(i);
    return -1;
}

TEST(GameDefineLists, ChaptersCoverEveryLevelOnceAndEndAtTheLastLevel) {
    struct Case {
        int level, chapter;
    };
    // Takes the first and last level of each chapter, where an off-by-one would show, and the
    // levels just outside, 0 and 51.
    for (Case c : {Case{1, 0}, Case{10, 0}, Case{11, 1}, Case{22, 1}, Case{23, 2}, Case{32, 2}, Case{33, 3},
                   Case{50, 3}, Case{0, -1}, Case{51, -1}})
        EXPECT_EQ(ChapterOf(c.level), c.chapter) << "level " << c.level;
    EXPECT_EQ(GameDefine::LevelNumberBeginArr.front(), 1);
    EXPECT_EQ(GameDefine::LevelNumberEndArr.back(), GameDefine::MaxLevel);
    EXPECT_EQ(GameDefine::MaxLevel, 50);
    // Each chapter must begin right after the one before it. With the two end checks above, this
    // rules out gaps and overlaps. The loop starts at 1 because chapter 0 has no predecessor.
    for (size_t i = 1; i < GameDefine::LevelNumberBeginArr.size(); ++i)
        EXPECT_EQ(GameDefine::LevelNumberBeginArr[i], GameDefine::LevelNumberEndArr[i - 1] + 1) << "chapter " << i;
}

// Other tests spell some of these values out, such as the camera height 0.54 and the BUFF_DEFENSE
// keys, so a change here has to be carried over to them.
TEST(GameDefineLists, FixedNumbersHaveTheirValues) {
    EXPECT_EQ(GameDefine::HorizentalGridCount, 24);
    EXPECT_EQ(GameDefine::OriginCameraPos, (Vec3{0, 0.54f, -10}));
    EXPECT_EQ(GameDefine::playlistControllerName, "PlaylistController");
    EXPECT_EQ(GameDefine::DefenseBuffKey, "BUFF_DEFENSE");
    EXPECT_EQ(GameDefine::AddDefenseBuffCount, 3);
    EXPECT_FLOAT_EQ(GameDefine::DefenseBuffFadeTime, 1.0f);
    EXPECT_TRUE(GameDefine::PiplAndroid);
}

}  // namespace
}  // namespace ov::test
