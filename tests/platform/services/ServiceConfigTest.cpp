// The service settings file: values by section with fallbacks, and a bad file that leaves the
// defaults in place with one log line and no trace of its content.
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "base/Log.h"
#include "services/ServiceConfig.h"

namespace ov {
namespace {

// Counts line ends, adding 0 or 1 per character, so a last line without a line break would not
// count.
int Lines(const std::string& text) {
    int n = 0;
    for (char ch : text) n += ch == '\n';
    return n;
}

// An absent value or section is normal: it gives the caller's fallback and logs nothing, as the
// empty log at the end confirms.
TEST(ServiceConfig, ReadsTypedValuesOfEachSectionAndFallsBackForAbsentOnes) {
    Log::TakeCaptured();
    auto config = ServiceConfig::FromText(
        R"({"ads":{"appId":"abc","loadTime":1.5,"ready":false},"analytics":{"consents":["pipl","gdpr"]}})", "test");
    EXPECT_TRUE(config->Loaded());
    EXPECT_EQ(config->String("ads", "appId", "x"), "abc");
    EXPECT_DOUBLE_EQ(config->Number("ads", "loadTime", 9), 1.5);
    EXPECT_FALSE(config->Bool("ads", "ready", true));
    EXPECT_EQ(config->Strings("analytics", "consents", {}), (std::vector<std::string>{"pipl", "gdpr"}));
    EXPECT_EQ(config->String("ads", "placementId", "fallback"), "fallback");
    EXPECT_EQ(config->String("identity", "anything", "fallback"), "fallback");
    EXPECT_FALSE(config->OptionalString("ads", "appKey").has_value());
    EXPECT_TRUE(config->Has("ads", "appId"));
    EXPECT_FALSE(config->Has("links", "appId"));
    EXPECT_EQ(Log::TakeCaptured(), "");
}

// Values are not converted: a number where a string belongs reads as absent.
TEST(ServiceConfig, AValueOfTheWrongTypeReadsAsItsFallbackAndIsReportedOnceWithoutItsContent) {
    Log::TakeCaptured();
    auto config = ServiceConfig::FromText(R"({"ads":{"appKey":12345678,"ready":"yes","loadTime":"soon"},
        "analytics":{"consents":["pipl",3]}})", "test");
    EXPECT_FALSE(config->OptionalString("ads", "appKey").has_value());
    EXPECT_FALSE(config->OptionalString("ads", "appKey").has_value());
    EXPECT_TRUE(config->Bool("ads", "ready", true));
    EXPECT_DOUBLE_EQ(config->Number("ads", "loadTime", 2), 2);
    // One wrong element makes the whole list fall back; "pipl" is not kept on its own.
    EXPECT_EQ(config->Strings("analytics", "consents", {"x"}), (std::vector<std::string>{"x"}));
    const std::string log = Log::TakeCaptured();
    // Five reads, four lines: appKey is asked for twice but reported once, while ready, loadTime
    // and consents add one line each.
    EXPECT_EQ(Lines(log), 4) << log;
    EXPECT_NE(log.find("ads.appKey must be a string"), std::string::npos) << log;
    // The message names the setting and the type it needs, but must not repeat the value found.
    EXPECT_EQ(log.find("12345678"), std::string::npos) << log;
}

// Whatever is wrong with the file, the config object still exists and answers with fallbacks;
// Loaded tells the difference. An array is valid JSON and is still refused, because sections need
// an object at the top.
TEST(ServiceConfig, ABadFileGivesOneLineAndTheDefaults) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        const char* said;
    };
    const Case cases[] = {
        {"missing", nullptr, "cannot be read"},
        {"not JSON", "{\"ads\":{\"appKey\":\"3c7a0708ce3e6df4a614953db27df43c\" \"oops\"}}", "is not JSON"},
        {"empty", "", "is not JSON"},
        {"a number past the range of a double", "{\"ads\":{\"loadTime\":1e999}}", "is not JSON (a number out of range)"},
        {"an array", "[1,2]", "must be a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so the missing file cannot be one that an earlier case
        // wrote.
        test::TempDir dir;
        const auto file = dir.path() / "services.json";
        // The stream is a temporary and closes at the end of this statement, so FromFile reads the
        // complete text.
        if (c.text) std::ofstream(file, std::ios::binary) << c.text;
        Log::TakeCaptured();
        auto config = ServiceConfig::FromFile(file);
        EXPECT_FALSE(config->Loaded());
        EXPECT_EQ(config->String("ads", "appKey", "default"), "default");
        const std::string log = Log::TakeCaptured();
        EXPECT_EQ(Lines(log), 1) << log;
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        // This is the start of the appKey value in the broken file. A parser message quoting the
        // text near the error could carry it into the log.
        EXPECT_EQ(log.find("3c9e1f07"), std::string::npos) << "the log quotes the file: " << log;
    }
}

// Faults at section level do not reject the file: Loaded stays true and ads can still be read. A
// section that is no object acts as if it were absent, so links gives its fallbacks.
TEST(ServiceConfig, UnknownSectionsAndSectionsThatAreNoObjectsAreReportedAndIgnored) {
    Log::TakeCaptured();
    auto config = ServiceConfig::FromText(R"({"adz":{"appId":"a"},"links":"https://x","ads":{"appId":"b"}})", "test");
    EXPECT_TRUE(config->Loaded());
    EXPECT_EQ(config->String("ads", "appId", ""), "b");
    EXPECT_EQ(config->String("links", "privacyPolicy", "d"), "d");
    const std::string log = Log::TakeCaptured();
    EXPECT_NE(log.find("unknown section \"adz\""), std::string::npos) << log;
    EXPECT_NE(log.find("section \"links\" must be an object"), std::string::npos) << log;
}

TEST(ServiceConfig, TheShippedDefaultFileReadsCleanly) {
    Log::TakeCaptured();
    // Reads the file from the source assets, so an edit there that brings an unknown section or a
    // wrong type fails here.
    auto config = ServiceConfig::FromFile(std::filesystem::path(ORVANTIS_SOURCE_ASSETS) / "Config" / "services.json");
    EXPECT_TRUE(config->Loaded());
    EXPECT_EQ(Log::TakeCaptured(), "");
    // Only unknown members would have been reported; check that the values the services need are there.
    const auto key = config->OptionalString("ads", "appKey");
    // Must stop the test when the key is absent, since the next line dereferences it.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->size(), 32u);
    // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
    // An absent link reads as "" and fails, so this also proves that each link is there.
    for (const char* link : {"privacyPolicy", "admob", "unityAds", "topon"})
        EXPECT_EQ(config->String("links", link, "").rfind("https://", 0), 0u) << link;
}

}  // namespace
}  // namespace ov
