/*
 * Checks phrase lookup, token replacement, language switching and table loading against small JSON
 * files. The fixture writes these into a temporary directory before each test, and the test then
 * builds its own Localization on that directory, so the files exist before they are read.
 */
#include "text/Localization.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/Log.h"
#include "TempDir.h"

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // PLAIN uses a token that _tokens.json does not define. AGAIN exists in English only,
        // which makes French the language with a missing phrase.
        Write("English.json", R"({"TITLE":"Level {Level}","AGAIN":"Again x{GameOverAgainCount}","PLAIN":"{Unknown} stays"})");
        Write("French.json", R"({"TITLE":"Niveau {Level}"})");
        Write("_tokens.json", R"({"Level":"1","GameOverAgainCount":"0"})");
        Write("Broken.json", R"({"TITLE": )");
        ov::Log::TakeCaptured();
    }
    void Write(const char* name, const char* text) { std::ofstream(dir.path() / name) << text; }
    ov::test::TempDir dir;
};

TEST_F(LocalizationTest, ReplacesDefinedTokensAndLeavesOtherBracesAlone) {
    ov::Localization loc(dir.path());
    EXPECT_EQ(loc.GetText("TITLE"), "Level 1");
    EXPECT_TRUE(loc.SetTokenValue("Level", "12"));
    EXPECT_EQ(loc.GetText("TITLE"), "Level 12");
    EXPECT_EQ(loc.GetText("PLAIN"), "{Unknown} stays");
}

TEST_F(LocalizationTest, SettingAnUndefinedTokenCreatesNothing) {
    ov::Localization loc(dir.path());
    EXPECT_FALSE(loc.SetTokenValue("Unknown", "5"));
    EXPECT_FALSE(loc.HasToken("Unknown"));
    EXPECT_EQ(loc.GetText("PLAIN"), "{Unknown} stays");
}

TEST_F(LocalizationTest, LanguageChangeNotifiesAndSwitchesText) {
    ov::Localization loc(dir.path());
    int calls = 0;
    loc.Subscribe([&] { ++calls; });
    EXPECT_TRUE(loc.SetLanguage("French"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loc.GetText("TITLE"), "Niveau 1");
    EXPECT_FALSE(loc.SetLanguage("Klingon"));
    EXPECT_EQ(loc.CurrentLanguage(), "French");
    EXPECT_EQ(calls, 1);
}

TEST_F(LocalizationTest, MissingPhraseIsEmptyWithOneLogLine) {
    ov::Localization loc(dir.path());
    // Construction logs the broken table, so that output is dropped before the part being
    // measured.
    ov::Log::TakeCaptured();
    loc.SetLanguage("French");
    EXPECT_EQ(loc.GetText("AGAIN"), "");
    EXPECT_EQ(loc.GetText("AGAIN"), "");
    const std::string log = ov::Log::TakeCaptured();
    EXPECT_NE(log.find("\"AGAIN\" is missing in French"), std::string::npos) << log;
    // The first and last match coincide only if the key was logged once, although it was asked for
    // twice. The check above rules out the case where both are npos.
    EXPECT_EQ(log.find("AGAIN"), log.rfind("AGAIN"));
}

TEST_F(LocalizationTest, BrokenTableIsLoggedAndSkipped) {
    ov::Log::TakeCaptured();
    ov::Localization loc(dir.path());
    EXPECT_NE(ov::Log::TakeCaptured().find("Broken.json is not valid JSON"), std::string::npos);
    const auto langs = loc.Languages();
    // Neither the broken table nor _tokens.json counts as a language.
    EXPECT_EQ(langs, (std::vector<std::string>{"English", "French"}));
}

}  // namespace
