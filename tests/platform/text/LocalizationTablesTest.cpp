// The shipped tables: every language of the game has one, every phrase exists in all of them,
// and the font chosen for each script run provides every character.
#include <gtest/gtest.h>

#include <set>

#include "core/GameDefine.h"
#include "text/Localization.h"
#include "text/FontSet.h"
#include "text/ScriptRuns.h"

namespace {

std::string Hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

TEST(LocalizationTablesTest, EveryGameLanguageHasATableWithTheSamePhrases) {
    ov::Localization loc(std::string(ORVANTIS_SOURCE_ASSETS) + "/Localization");
    const auto english = loc.Keys("English");
    ASSERT_FALSE(english.empty());
    for (std::string_view language : GameDefine::LanguageArr) {
        EXPECT_EQ(loc.Keys(language), english) << language << " lacks or adds phrases";
    }
}

/// The {placeholders} of TEXT: the values a screen puts in, which every language must place.
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> names;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        names.insert(text.substr(open + 1, close - open - 1));
    }
    return names;
}

TEST(LocalizationTablesTest, EveryLanguagePlacesThePhrasesValues) {
    ov::Localization loc(std::string(ORVANTIS_SOURCE_ASSETS) + "/Localization");
    for (const std::string& key : loc.Keys("English")) {
        const auto english = Placeholders(loc.RawText("English", key));
        for (std::string_view language : GameDefine::LanguageArr)
            EXPECT_EQ(Placeholders(loc.RawText(language, key)), english) << language << " phrase " << key;
    }
}

TEST(LocalizationTablesTest, TheFontOfEachScriptProvidesEveryCodePoint) {
    ov::Localization loc(std::string(ORVANTIS_SOURCE_ASSETS) + "/Localization");
    ov::FontSet fonts;
    for (std::string_view language : GameDefine::LanguageArr) {
        for (const std::string& key : loc.Keys(language)) {
            const std::string text = loc.ReplaceTokens(loc.RawText(language, key));
            for (char32_t cp : fonts.MissingGlyphs(text, language))
                ADD_FAILURE() << language << " phrase " << key << ": " << Hex(cp) << " has no glyph";
        }
    }
}

}  // namespace
