// The ad account's application key is a secret: it comes from the configuration at run time only,
// never from the program, and is never written to the log or to standard output. Without a
// well-formed key the ad service does not start, and the log says why.
#include <fstream>
#include <sstream>

#include "RunGame.h"
#include "ServicesFixture.h"
#include "services/ServiceConfig.h"

namespace ov::test {
namespace {

// Looks for the ads key in three places: the built binary, the output of a scripted run, and the
// log of services started with a bad key. The shipped services.json supplies the real key to
// search for, so no test spells it out. Two tests work on the real program through its file and a
// shell command, while the fixture tests start the services in process with an altered
// configuration. A search that finds nothing proves little by itself, so the first two tests also
// check that there was real content to search.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ShippedKey() {
    auto config = ServiceConfig::FromFile(std::filesystem::path(ORVANTIS_SOURCE_ASSETS) / "Config" / "services.json");
    return config->OptionalString("ads", "appKey").value_or("");
}

TEST(ApplicationKey, TheBuiltProgramHoldsNoApplicationKey) {
    const std::string key = ShippedKey();
    // Stops here if the configuration gives no key, since the fallback is an empty string and the
    // searches below need the full 32 characters.
    ASSERT_EQ(key.size(), 32u);
    const std::string program = ReadAll(ORVANTIS_BINARY);
    // ReadAll returns an empty string for a file it can't open, and a search in that would pass
    // without testing anything.
    ASSERT_GT(program.size(), 100000u);
    EXPECT_EQ(program.find(key), std::string::npos);
    EXPECT_EQ(program.find(key.substr(0, 16)), std::string::npos) << "not even half of it";
}

TEST(ApplicationKey, AFullRunWritesNoApplicationKeyToItsLogOrItsOutput) {
    // The first launch, a crash in level 1, a watched video and every state the driver can tell.
    TempDir dir;
    const std::string key = ShippedKey();
    std::ifstream block(std::string(ORVANTIS_TEST_DIR) + "/traces/first_launch.drive");
    std::stringstream script;
    // The trace comes first and the extra commands follow it. The state is asked for before the
    // level, after the video and after the overlay is closed.
    script << block.rdbuf()
           << "service state\nload 1\nframes 30\ntap 640 360\nseconds 8\nclick UICanvas/UIGameOver/Panel/AdBtn\n"
              "seconds 16\nservice state\nclick AdOverlay/CloseBtn\nframes 10\nservice state\nprefs\ndump\nquit\n";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game reads it.
    std::ofstream(dir.path() / "run.drive") << script.str();
    const std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '" + std::string(ORVANTIS_BINARY) +
                                "' --headless --data-dir '" + (dir.path() / "data").string() + "' --script '" +
                                (dir.path() / "run.drive").string() + "' 2>'" + (dir.path() / "stderr.txt").string() + "'";
    const RunResult run = RunCommand(command);
    std::string out;
    for (const std::string& line : run.lines) out += line + "\n";
    const std::string log = ReadAll(dir.path() / "data" / "orvantis.log");
    const std::string err = ReadAll(dir.path() / "stderr.txt");
    // Without this line in the log the run never reached the ad, and the missing key below would
    // mean nothing. On failure the last 3000 characters of standard error are shown.
    ASSERT_NE(log.find("Developer onRewardedVideoAdPlayClosed------isReward:True"), std::string::npos)
        << "the run did not get as far as a watched video:\n" << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
    // The state tells that a key is loaded without telling its value, so the run did have
    // something to leak.
    EXPECT_NE(out.find("\"hasKey\":true"), std::string::npos);
    for (const std::string* text : std::vector<const std::string*>{&out, &log, &err}) {
        EXPECT_EQ(text->find(key), std::string::npos);
        // A prefix of 12 also catches a key that was printed shortened.
        EXPECT_EQ(text->find(key.substr(0, 12)), std::string::npos);
    }
}

class ApplicationKeyConfigTest : public ServicesFixture {};

TEST_F(ApplicationKeyConfigTest, AMissingOrMalformedKeyFailsTheStartUpWithAClearLine) {
    const std::string key = ShippedKey();
    struct Case {
        const char* name;
        std::string replacement;  // of "appKey": "<key>",
        const char* reason;
    };
    // Each replacement keeps the trailing comma so the JSON around it stays valid. The short key
    // has 31 characters, one below the length, and the upper-case one has the right length, so
    // only its case is wrong. A number is reported like a missing key.
    const Case cases[] = {
        {"missing", "\"appKeyForgotten\": \"x\",", "no application key is configured (ads.appKey)"},
        {"too short", "\"appKey\": \"" + key.substr(0, 31) + "\",", "ads.appKey must be 32 lower-case hexadecimal"},
        {"upper case", "\"appKey\": \"" + std::string(32, 'A') + "\",", "ads.appKey must be 32 lower-case hexadecimal"},
        {"not a string", "\"appKey\": 12,", "no application key is configured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseConfig({{"\"appKey\": \"" + key + "\",", c.replacement}});
        Start();
        AcceptFirstLaunch();
        Run("seconds 1");
        EXPECT_FALSE(ads().Started());
        // One line per start: the count must not include lines from earlier cases.
        EXPECT_EQ(Count("Developer callback SDK initFail:"), 1) << LogText();
        EXPECT_TRUE(Logged(c.reason)) << LogText();
        EXPECT_EQ(LogText().find(key.substr(0, 12)), std::string::npos);
        EXPECT_EQ(LogText().find(std::string(32, 'A')), std::string::npos);
    }
}

TEST_F(ApplicationKeyConfigTest, AnUnreadableConfigurationGivesOneLineAndTheDefaultsWithoutAKey) {
    configFile = dir().path() / "missing.json";
    Start();
    // Checked before the first launch is accepted, because reading the configuration belongs to
    // the start; the key failure is checked after it.
    EXPECT_EQ(Count("cannot be read; the services use their defaults"), 1);
    AcceptFirstLaunch();
    Run("seconds 1");
    EXPECT_TRUE(Logged("Developer callback SDK initFail:no application key is configured (ads.appKey)")) << LogText();
}

}  // namespace
}  // namespace ov::test
