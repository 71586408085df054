/*
 * Checks that a device's region comes out as a three-letter country code, taken from the locale
 * variables or from an override that replaces them. A locale's two-letter territory is looked up
 * in a country table read from a JSON file, which tests swap for small or broken ones.
 * Environment, override and table path outlive a single test, so the fixture puts them back after
 * each one. Captured log text is shared too: tests drain it before the step they examine, then
 * count the warnings of that step alone.
 */
#include "services/DeviceRegion.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/Log.h"

namespace ov {
namespace {

namespace fs = std::filesystem;

// Continues behind each match, so overlapping matches count once. The searched text must not be
// empty, or the position would stop advancing and the loop would not end.
int CountOccurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size())) ++n;
    return n;
}

// Leaves the process's locale variables, the override and the table path as they were.
class DeviceRegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            // The value is copied into a string because a later setenv may invalidate the pointer
            // from getenv. An unset variable is kept as nullopt, apart from one set to the empty
            // string.
            const char* v = std::getenv(kVars[i]);
            saved_[i] = v != nullptr ? std::optional<std::string>(v) : std::nullopt;
        }
        // Discards log text left by earlier tests, which would otherwise spoil the exact counts
        // below.
        Log::TakeCaptured();
    }
    // Runs after a failed assertion as well, so the next test starts from the original
    // environment, no override and the default table.
    void TearDown() override {
        for (int i = 0; i < 3; ++i) SetEnv(kVars[i], saved_[i]);
        DeviceRegion::SetOverride(std::nullopt);
        DeviceRegion::SetCountryTablePath(DeviceRegion::DefaultCountryTablePath());
        if (!tempDir_.empty()) {
            // With an error code, remove_all reports a failed deletion there instead of throwing
            // out of the tear-down.
            std::error_code ec;
            fs::remove_all(tempDir_, ec);
        }
    }
    // No value removes the variable instead of setting it to empty, so that restoring brings back
    // exactly what SetUp found.
    static void SetEnv(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // Creates the directory on the first call. The process id in its name keeps test processes
    // running at the same time out of each other's files.
    fs::path WriteTable(const std::string& name, const std::string& contents) {
        if (tempDir_.empty()) {
            tempDir_ = fs::temp_directory_path() / ("orvantis-region-" + std::to_string(getpid()));
            fs::create_directories(tempDir_);
        }
        const fs::path p = tempDir_ / name;
        // The temporary stream is closed at the end of this statement, so the contents are written
        // before the path is handed out.
        std::ofstream(p, std::ios::binary) << contents;
        return p;
    }

    // Listed in order of precedence. The index ties each name to its entry in saved_.
    static constexpr const char* kVars[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
    // Stays empty until WriteTable needs it, which tells TearDown whether there is anything to
    // delete.
    fs::path tempDir_;
};

// A null pointer stands for an unset variable and "" for an empty one. A region of nullopt means
// that none can be told.
struct LocaleCase {
    const char* what;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::optional<std::string> region;
};

// The first variable that is neither unset nor empty decides, even when it names no territory:
// LC_ALL=C.UTF-8 gives no region although LANG says de_CH. Codeset and modifier are ignored, so
// en_US.UTF-8@euro comes down to US and then USA.
TEST_F(DeviceRegionTest, LocaleVariablesGiveTheTerritoryAsAlpha3) {
    const LocaleCase cases[] = {
        {"territory with codeset", nullptr, nullptr, "de_CH.UTF-8", "CHE"},
        {"territory alone", nullptr, nullptr, "fr_BE", "BEL"},
        {"codeset and modifier", nullptr, nullptr, "en_US.UTF-8@euro", "USA"},
        {"modifier alone", nullptr, nullptr, "sr_RS@latin", "SRB"},
        {"three-letter language", nullptr, nullptr, "fil_PH.UTF-8", "PHL"},
        {"lower-case territory", nullptr, nullptr, "pt_br.utf8", "BRA"},
        {"C locale", nullptr, nullptr, "C.UTF-8", std::nullopt},
        {"plain C", nullptr, nullptr, "C", std::nullopt},
        {"POSIX", nullptr, nullptr, "POSIX", std::nullopt},
        {"language without territory", nullptr, nullptr, "fr", std::nullopt},
        {"empty", nullptr, nullptr, "", std::nullopt},
        {"nothing set", nullptr, nullptr, nullptr, std::nullopt},
        {"garbage", nullptr, nullptr, "%%#!_??", std::nullopt},
        {"path-like garbage", nullptr, nullptr, "/usr/lib/locale/de_CH", std::nullopt},
        {"territory too long", nullptr, nullptr, "de_CHE.UTF-8", std::nullopt},
        {"unknown territory", nullptr, nullptr, "xx_QQ", std::nullopt},
        {"LC_ALL wins over LANG", "fr_BE.UTF-8", nullptr, "de_CH.UTF-8", "BEL"},
        {"LC_ALL wins over LC_MESSAGES", "it_IT", "ja_JP", nullptr, "ITA"},
        {"LC_MESSAGES wins over LANG", nullptr, "ja_JP.UTF-8", "de_CH.UTF-8", "JPN"},
        {"empty LC_ALL is skipped", "", nullptr, "de_CH.UTF-8", "CHE"},
        {"empty LC_ALL and LC_MESSAGES are skipped", "", "", "ko_KR.UTF-8", "KOR"},
        {"LC_ALL=C hides LANG's territory", "C.UTF-8", nullptr, "de_CH.UTF-8", std::nullopt},
        {"LC_MESSAGES without territory hides LANG's", nullptr, "fr", "de_CH.UTF-8", std::nullopt},
    };
    for (const LocaleCase& c : cases) {
        // The values are passed in directly, so these cases do not depend on the environment of
        // the test run.
        EXPECT_EQ(DeviceRegion::FromLocaleEnv(c.lcAll, c.lcMessages, c.lang), c.region) << c.what;
    }
}

TEST_F(DeviceRegionTest, CurrentReadsTheEnvironmentAfreshOnEachCall) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "de_CH.UTF-8", 1);
    EXPECT_EQ(DeviceRegion::Current(), "CHE");
    setenv("LANG", "fr_BE.UTF-8", 1);
    EXPECT_EQ(DeviceRegion::Current(), "BEL");
    // LC_ALL now outranks the LANG that gave BEL, so a remembered earlier answer would show up
    // here.
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(DeviceRegion::Current(), std::nullopt);
}

TEST_F(DeviceRegionTest, AnOverrideReplacesTheEnvironmentUntilCleared) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    // A usable locale stays in place during all cases. A refused override must therefore give no
    // region at all; falling back to the environment would give CHE.
    setenv("LANG", "de_CH.UTF-8", 1);

    struct Case {
        std::string input;
        std::optional<std::string> region;
    };
    // " FR" has three characters and fails for its space, not its length. The last literal is
    // split because the F after \x9c would otherwise be read as another hex digit.
    const Case cases[] = {
        {"FRA", "FRA"}, {"fra", "FRA"}, {"sWe", "SWE"},
        // Any three letters pass: the game treats codes it does not list as English.
        {"ZZZ", "ZZZ"},
        {"FR", std::nullopt}, {"FRAN", std::nullopt}, {"", std::nullopt}, {"F1A", std::nullopt},
        {" FR", std::nullopt}, {"\xc3\x9c" "FR", std::nullopt},
    };
    for (const Case& c : cases) {
        Log::TakeCaptured();
        DeviceRegion::SetOverride(c.input);
        EXPECT_EQ(DeviceRegion::Current(), c.region) << '"' << c.input << '"';
        // The second call is there for the log: a refused override is to be reported once, not at
        // each query.
        EXPECT_EQ(DeviceRegion::Current(), c.region) << '"' << c.input << "\" asked twice";
        const std::string log = Log::TakeCaptured();
        if (c.region) {
            EXPECT_EQ(log, "") << c.input;
        } else {
            EXPECT_EQ(CountOccurrences(log, "Warning: DeviceRegion: region override \"" + c.input + "\""), 1)
                << log;
        }
    }

    DeviceRegion::SetOverride(std::nullopt);
    EXPECT_EQ(DeviceRegion::Current(), "CHE");
}

TEST_F(DeviceRegionTest, TheCountryTableComesFromTheConfiguredFile) {
    // Of these entries just QQ is usable. The others are passed over one by one without rejecting
    // the table, and without a log line, as the empty log below confirms.
    const fs::path table = WriteTable("small.json", R"({"3166-1": [
        {"alpha_2": "QQ", "alpha_3": "QQA", "name": "Test land"},
        {"alpha_2": "ch", "alpha_3": "CHE", "name": "not upper case, skipped"},
        {"alpha_3": "NOA", "name": "no alpha-2, skipped"},
        42
    ]})");
    DeviceRegion::SetCountryTablePath(table);
    EXPECT_EQ(DeviceRegion::FromLocale("xx_QQ.UTF-8"), "QQA");
    // The default table knows CH, so no region here shows that the configured file replaces that
    // table instead of adding to it.
    EXPECT_EQ(DeviceRegion::FromLocale("de_CH.UTF-8"), std::nullopt);
    EXPECT_EQ(Log::TakeCaptured(), "");

    // Setting the path must also drop the table already loaded, or QQ would still be found.
    DeviceRegion::SetCountryTablePath(DeviceRegion::DefaultCountryTablePath());
    EXPECT_EQ(DeviceRegion::FromLocale("xx_QQ.UTF-8"), std::nullopt);
    EXPECT_EQ(DeviceRegion::FromLocale("de_CH.UTF-8"), "CHE");
}

TEST_F(DeviceRegionTest, AMissingOrBrokenTableGivesNoRegionWithOneLogLine) {
    struct Case {
        const char* what;
        std::string contents;  // empty: the file does not exist
        const char* logged;
    };
    const Case cases[] = {
        {"missing file", "", "cannot read the country table"},
        {"not JSON", "\x01\x02 garbage {", "is not an iso-codes country table"},
        {"JSON of another shape", R"({"countries": []})", "is not an iso-codes country table"},
        {"no usable entries", R"({"3166-1": [{"alpha_2": 1}]})", "lists no countries"},
    };
    for (const Case& c : cases) {
        // The first WriteTable call is made for its directory; absent.json itself is never
        // written. The other cases all reuse the path of broken.json, so setting an unchanged path
        // has to make the table be read again.
        const fs::path p = c.contents.empty() ? WriteTable("unused", "").parent_path() / "absent.json"
                                              : WriteTable("broken.json", c.contents);
        DeviceRegion::SetCountryTablePath(p);
        Log::TakeCaptured();
        EXPECT_EQ(DeviceRegion::FromLocale("de_CH.UTF-8"), std::nullopt) << c.what;
        // A second lookup after the failure must not log again: the count below expects one
        // warning for both.
        EXPECT_EQ(DeviceRegion::FromLocale("fr_BE.UTF-8"), std::nullopt) << c.what;
        const std::string log = Log::TakeCaptured();
        EXPECT_EQ(CountOccurrences(log, "Warning: DeviceRegion: "), 1) << c.what << ": " << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
        EXPECT_NE(log.find(p.string()), std::string::npos) << c.what << ": " << log;
    }
}

}  // namespace
}  // namespace ov
