// The game started on damaged data, as a careful tester would damage it: each case ends on the
// home screen, with its log line, and with the stored records as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "RunGame.h"
#include "TempDir.h"
#include "data/JsonDocument.h"
#include "data/Prefs.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

// The initialisers in the case list fill these fields by position, with script before flags. A
// case that needs only flags must therefore pass an empty script first, as the config cases do.
// Both fields default to empty for cases that break a file read at start-up.
struct DamageCase {
    const char* name;
    // Called after SetUp has copied the assets and seeded the store, and before the game starts,
    // so it can break a file that is already in place.
    std::function<void(const fs::path& assets, const fs::path& data)> damage;
    const char* logPiece;        // a piece of the line that says what was wrong
    // It is pasted between two other commands, so each command in it must end with its own
    // newline, as in "load 1\n".
    const char* script = "";     // commands before the check (the home screen is shown by then)
    const char* flags = "";      // more command-line flags; DIR stands for the test's folder
};

// googletest finds this overload by argument-dependent lookup and prints the case's name as the
// parameter of a failing test, instead of a dump of the struct's bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Parent folders are made first because an ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed by the end of the statement, before the game can
// open it. Binary mode keeps damaged bytes exactly as given.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// search for its text and not as an error here.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped mixer settings with one part replaced.
std::string Mixer(const std::string& groups, const std::string& clips) {
    // Both arguments go in as raw JSON, unquoted and unchecked, so a case can put a value of the
    // wrong type there: Mixer("[1, 2]", kClips) yields "groups": [1, 2] beside sound clips.
    return R"({"playlistController": "PlaylistController", "groups": )" + groups + R"(, "clips": )" + clips + "}";
}
// The well-formed halves. A case damages one of them and passes the other intact, so that the log
// line it expects can only come from the half it broke.
const std::string kGroups =
    R"({"missile": {"clips": ["Audio/missile"], "volume": 0.55}, "Dog Cries 4": {"clips": ["Audio/Dog Cries 4"], "volume": 0.9}})";
const std::string kClips =
    R"({"Loop#1": {"file": "Audio/Loop#1", "loop": true, "volume": 0.6}, "You Win5": {"file": "Audio/You Win5"}})";

void Replace(const fs::path& file, const std::string& text) { Write(file, text); }

// Each case gets a fixture object of its own, and with it its own folder, assets and store, so
// damage never carries over to the next case.
class DamagedDataTest : public ::testing::TestWithParam<DamageCase> {
protected:
    // The damage is done to a copy, so the source assets stay whole. The seed store is a local and
    // is closed when SetUp returns, before the game's process opens the same folder. The 7 and
    // 1234 written here are the numbers the test expects back from the game.
    void SetUp() override {
        fs::copy(ORVANTIS_SOURCE_ASSETS, assets(), fs::copy_options::recursive);
        Prefs seed(data());
        seed.SetInt("ORVANTIS_OPEN_LEVEL", 7);
        seed.SetInt("ORVANTIS3", 1234);
        seed.SetInt("ORVANTIS_FIRST_LAUNCH", 1);
    }
    fs::path assets() const { return dir_.path() / "assets"; }
    // A sibling of the assets folder, directly under the test's folder. That is why a case can
    // reach DIR/config.json as the parent path of its data argument.
    fs::path data() const { return dir_.path() / "data"; }

    // Writes the script to a file, runs the built game on it and waits for its answers. Flags are
    // taken by value because the DIR placeholders are replaced in place.
    RunResult Run(const std::string& script, std::string flags = "") {
        // Every DIR becomes the test folder's path: "--config DIR/config.json" turns into --config
        // with the full path of config.json in that folder. The case list is built before any such
        // folder exists, so it cannot hold the path itself.
        for (size_t at; (at = flags.find("DIR")) != std::string::npos;) flags.replace(at, 3, dir_.path().string());
        const fs::path file = dir_.path() / "commands.drive";
        std::ofstream(file) << script;
        // The SDL variables let the game run with no sound device or display. Paths are quoted for
        // the shell, while flags stay unquoted so that it splits them into option and value.
        // Standard error goes to its own file, which keeps log lines out of the JSON answers.
        const std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '" + std::string(ORVANTIS_BINARY) +
                                    "' --headless --data-dir '" + data().string() + "' --assets '" + assets().string() +
                                    "' --script '" + file.string() + "' " + flags + " 2>'" + (dir_.path() / "stderr.txt").string() + "'";
        return RunCommand(command);
    }
    // Holds the log of the latest Run, since the shell's redirection truncates the file each time;
    // call it after Run.
    std::string Stderr() const { return Read(dir_.path() / "stderr.txt"); }

    TempDir dir_;
};

// One body serves every case: damage, run, then three checks, on the home screen, the log line and
// the seeded records.
TEST_P(DamagedDataTest, EndsOnTheHomeScreenWithItsLogLineAndNothingLost) {
    const DamageCase& c = GetParam();
    c.damage(assets(), data());
    // The last three commands are fixed, so their answers are found by counting back from the end,
    // however many the case's script adds. With "load 1\n" there are six answers: find is at index
    // 3, prefs at 4 and quit at 5.
    const RunResult r = Run(std::string("frames 30\n") + c.script + "frames 30\nfind UICanvas/UIMain\nprefs\nquit\n", c.flags);
    const std::string log = Stderr();
    // Only a negative status counts as a death. A positive one is allowed, because a command in
    // the case's script may rightly fail on the damaged data, and a failed command makes the exit
    // status non-zero.
    ASSERT_GE(r.exitStatus, 0) << "the game died:\n" << log.substr(0, 3000);
    // Must stop the test here: with fewer than three lines, the unsigned subtraction below would
    // wrap round to a huge index.
    ASSERT_GE(r.lines.size(), 3u) << log.substr(0, 3000);
    const JsonDocument home = JsonDocument::Parse(r.lines[r.lines.size() - 3]);
    // Both are needed, since an object can exist in the scene and still be hidden.
    EXPECT_TRUE(home.Root().Get("exists").AsBool() && home.Root().Get("active").AsBool())
        << "not on the home screen: " << r.lines[r.lines.size() - 3];
    EXPECT_NE(log.find(c.logPiece), std::string::npos) << "no line with \"" << c.logPiece << "\" in:\n" << log.substr(0, 4000);
    const JsonDocument prefs = JsonDocument::Parse(r.lines[r.lines.size() - 2]);
    EXPECT_EQ(prefs.Root().Get("prefs").Get("ORVANTIS_OPEN_LEVEL").AsInteger(), 7) << r.lines[r.lines.size() - 2];
    EXPECT_EQ(prefs.Root().Get("prefs").Get("ORVANTIS3").AsInteger(), 1234);
}

// The brackets balance, so the text is well-formed JSON and only its depth of 100000 is wrong, far
// beyond the 128 levels the log lines name.
const std::string kDeep = std::string(100000, '[') + std::string(100000, ']');

// With no name generator given, googletest numbers the cases by position, so one inserted in the
// middle renumbers those after it. The expected pieces are matched as plain substrings of the log.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDataTest,
    ::testing::Values(
        DamageCase{"MixerVolumeAsText",
                   [](const fs::path& a, const fs::path&) {
                       Replace(a / "Audio/mixer.json", Mixer(R"({"missile": {"clips": ["Audio/missile"], "volume": "loud"}})", kClips));
                   },
                   "at /groups/missile/volume: expected a number from 0 to 1, got string \"loud\"; using 1"},
        DamageCase{"MixerClipFileAsNumber",
                   [](const fs::path& a, const fs::path&) {
                       Replace(a / "Audio/mixer.json", Mixer(kGroups, R"({"Loop#1": {"file": 7, "loop": true}})"));
                   },
                   "at /clips/Loop#1/file: expected a sound path, got number 7"},
        DamageCase{"MixerClipEntryAsText",
                   [](const fs::path& a, const fs::path&) {
                       Replace(a / "Audio/mixer.json", Mixer(kGroups, R"({"Loop#1": "Audio/Loop#1"})"));
                   },
                   "at /clips/Loop#1: expected an object with file, loop and volume, got string"},
        DamageCase{"MixerLoopFlagAsText",
                   [](const fs::path& a, const fs::path&) {
                       // A text such as "yes" must be reported, not quietly taken as true.
                       Replace(a / "Audio/mixer.json", Mixer(kGroups, R"({"Loop#1": {"file": "Audio/Loop#1", "loop": "yes"}})"));
                   },
                   "at /clips/Loop#1/loop: expected true or false, got string \"yes\""},
        DamageCase{"MixerGroupsAsAList",
                   [](const fs::path& a, const fs::path&) { Replace(a / "Audio/mixer.json", Mixer("[1, 2]", kClips)); },
                   "at /groups: expected an object of group name to settings, got array [1,2]"},
        DamageCase{"MixerClipsAsANumber",
                   [](const fs::path& a, const fs::path&) { Replace(a / "Audio/mixer.json", Mixer(kGroups, "5")); },
                   "at /clips: expected an object of clip name to settings, got number 5"},
        DamageCase{"MixerGroupSoundAsANumber",
                   [](const fs::path& a, const fs::path&) {
                       Replace(a / "Audio/mixer.json", Mixer(R"({"missile": {"clips": [3]}})", kClips));
                   },
                   "at /groups/missile/clips/0: expected a sound path, got number 3"},
        DamageCase{"MixerClipLeavingTheAssets",
                   [](const fs::path& a, const fs::path&) {
                       // The type is right here and only the destination is wrong, so this passes
                       // a check for a string and must be caught by the check on the path.
                       Replace(a / "Audio/mixer.json", Mixer(kGroups, R"({"Loop#1": {"file": "../../etc/passwd"}})"));
                   },
                   "at /clips/Loop#1/file: \"../../etc/passwd\" is not a path inside the assets folder"},
        DamageCase{"MixerNotJson", [](const fs::path& a, const fs::path&) { Replace(a / "Audio/mixer.json", "{\"groups\": "); },
                   "mixer.json not valid JSON at line 1"},
        DamageCase{"MixerNestedTooDeep", [](const fs::path& a, const fs::path&) { Replace(a / "Audio/mixer.json", kDeep); },
                   "mixer.json nested deeper than 128 levels"},
        DamageCase{"TokenOfTheWrongType",
                   [](const fs::path& a, const fs::path&) {
                       // The second token is a proper string, so the expected line concerns the
                       // first one alone.
                       Replace(a / "Localization/Play/_tokens.json", R"({"GameOverAdCount": 3, "GameOverAgainCount": "0"})");
                   },
                   "token \"GameOverAdCount\" must be a string, got number 3; it starts empty"},
        DamageCase{"PhraseTableNotJson",
                   [](const fs::path& a, const fs::path&) { Replace(a / "Localization/Menus/French.json", "\xFF\xFE garbage"); },
                   "French.json is not valid JSON at line 1, column 1"},
        DamageCase{"PhraseTableNestedTooDeep",
                   [](const fs::path& a, const fs::path&) { Replace(a / "Localization/Menus/French.json", kDeep); },
                   "French.json is nested deeper than 128 levels"},
        DamageCase{"LevelNestedTooDeep",
                   [](const fs::path& a, const fs::path&) { Replace(a / "Prefabs/Level/Level1.json", kDeep); },
                   "\"Prefabs/Level/Level1\"", "load 1\n"},
        DamageCase{"LevelFieldHoldingADeepArray",
                   [](const fs::path& a, const fs::path&) {
                       // The deep array sits inside an otherwise ordinary object, so the depth has
                       // to be noticed within a field's value and not only at the document's root.
                       Replace(a / "Prefabs/Level/Level1.json", R"({"name": "Level1", "tag": )" + kDeep + "}");
                   },
                   "nested deeper than 128 levels", "load 1\n"},
        DamageCase{"LevelWithAHugeWrongValue",
                   [](const fs::path& a, const fs::path&) {
                       // The value is 1 << 20, or 1048576, characters long. The expected "xxxx..."
                       // shows that the log line quotes it cut short.
                       Replace(a / "Prefabs/Level/Level1.json", R"({"name": "Level1", "active": ")" + std::string(1 << 20, 'x') + "\"}");
                   },
                   "xxxx...", "load 1\n"},
        DamageCase{"SpriteThatIsNoPicture",
                   [](const fs::path& a, const fs::path&) {
                       // Files are overwritten in place while the iterator walks the folder; none
                       // is added or removed, so the walk is not disturbed.
                       for (const auto& e : fs::recursive_directory_iterator(a / "Sprites"))
                           if (e.path().extension() == ".svg") Replace(e.path(), "not a picture");
                   },
                   "Sprites/", "screenshot /dev/null\n"},
        // What the sprite declares is the size its first raster would be made at.
        DamageCase{"SpriteDeclaringABillionPixelsASide",
                   [](const fs::path& a, const fs::path&) {
                       // The only shape is 10 by 10, so the declared size is the one thing out of
                       // bounds. 1000000000 appears in the log as 1e+09.
                       for (const auto& e : fs::recursive_directory_iterator(a / "Sprites"))
                           if (e.path().extension() == ".svg")
                               Replace(e.path(), "<svg xmlns='http://www.w3.org/2000/svg' width='1000000000' "
                                                 "height='1000000000'><rect width='10' height='10'/></svg>");
                   },
                   "declares a size of 1e+09 x 1e+09 pixels, more than 4096 on a side", "screenshot /dev/null\n"},
        DamageCase{"SpriteDeclaringItsSizeInAnotherForm",
                   [](const fs::path& a, const fs::path&) {
                       // With no width or height, the size has to come from the last two numbers
                       // of the viewBox, 1e6 by 1e6.
                       for (const auto& e : fs::recursive_directory_iterator(a / "Sprites"))
                           if (e.path().extension() == ".svg")
                               Replace(e.path(), "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1e6 1e6'>"
                                                 "<rect width='10' height='10'/></svg>");
                   },
                   "declares a size of 1e+06 x 1e+06 pixels", "screenshot /dev/null\n"},
        DamageCase{"ConfigIsALinkToDevZero",
                   [](const fs::path&, const fs::path& d) { fs::create_symlink("/dev/zero", d.parent_path() / "config.json"); },
                   "config.json is a character device, not a regular file; the services use their defaults", "",
                   "--config DIR/config.json"},
        DamageCase{"ConfigIsANamedPipeNobodyWrites",
                   [](const fs::path&, const fs::path& d) { ::mkfifo((d.parent_path() / "config.json").c_str(), 0600); },
                   "config.json is a named pipe, not a regular file", "", "--config DIR/config.json"},
        DamageCase{"ConfigLargerThanASettingsFile",
                   [](const fs::path&, const fs::path& d) {
                       // 2 << 20 spaces and two braces make 2097154 bytes, about twice the limit
                       // of 1048576. The content is a valid empty object, so size is the only
                       // ground for refusing it.
                       Write(d.parent_path() / "config.json", "{" + std::string(2 << 20, ' ') + "}");
                   },
                   "config.json is larger than 1048576 bytes", "", "--config DIR/config.json"},
        DamageCase{"LogFileIsAFolder", [](const fs::path&, const fs::path& d) { fs::create_directories(d / "orvantis.log"); },
                   "orvantis.log is a folder; logging to standard error only"}));

// Stands apart from the cases above because it needs no copied assets and no seeded store, only a
// data folder with a link where the log would go.
TEST(DamagedLogTest, ALogPlantedAsASymbolicLinkIsNotFollowed) {
    TempDir dir;
    const fs::path data = dir.path() / "data", victim = dir.path() / "victim.txt";
    fs::create_directories(data);
    Write(victim, "precious\n");
    fs::create_symlink(victim, data / "orvantis.log");
    // The script is /dev/null, so the game starts, finds no commands and ends by itself.
    const std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '" + std::string(ORVANTIS_BINARY) +
                                "' --headless --data-dir '" + data.string() + "' --script /dev/null 2>'" +
                                (dir.path() / "stderr.txt").string() + "'";
    const RunResult r = RunCommand(command);
    // Refusing the log file must not stop the game or count as a failure.
    EXPECT_EQ(r.exitStatus, 0);
    // Had the link been followed, either truncating or appending would have changed this text.
    EXPECT_EQ(Read(victim), "precious\n");
    EXPECT_NE(Read(dir.path() / "stderr.txt").find("is a symbolic link"), std::string::npos) << Read(dir.path() / "stderr.txt");
}

}  // namespace
}  // namespace ov::test
