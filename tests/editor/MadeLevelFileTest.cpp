// A made level as a file of the data folder: written and read back exactly, and every name that
// would lead elsewhere, every file too big or not a level, refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "MadeLevelFixture.h"
#include "TempDir.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelFile.h"

namespace {

namespace fs = std::filesystem;

// Runs the export, import and listing of level files against a real folder on disk. Each test gets
// its own temporary directory, with the data folder one step below its top, so a test can put
// files outside the data folder and see whether a name reaches them. Files that the exporter would
// not produce are written raw by the fixture and then offered to the importer.
class MadeLevelFileTest : public ::testing::Test {
protected:
    ov::test::TempDir dir_;
    fs::path Data() const { return dir_.path() / "data"; }
    void SetUp() override { fs::create_directories(Data()); }
    void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

TEST_F(MadeLevelFileTest, ALevelIsWrittenAndReadBackUnderAPlainName) {
    const MadeLevel level = ov::test::EveryPiece();
    std::string error;
    ASSERT_TRUE(MadeLevelFile::Export(Data(), "Zigzag 2", level, error)) << error;
    EXPECT_TRUE(fs::exists(Data() / "Zigzag 2.orv")) << "the ending added";
    EXPECT_FALSE(fs::exists(Data() / "Zigzag 2.orv.part")) << "nothing left beside it";
    // The name was given without an ending on export and is given with it here; further down the
    // two are swapped. Both spellings must reach the same file.
    const std::optional<MadeLevel> back = MadeLevelFile::Import(Data(), "Zigzag 2.orv", error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, level);
    EXPECT_EQ(MadeLevelFile::List(Data()), (std::vector<std::string>{"Zigzag 2.orv"}));
    // Written again over the old one.
    MadeLevel changed = level;
    changed.name = "Again";
    ASSERT_TRUE(MadeLevelFile::Export(Data(), "Zigzag 2.orv", changed, error)) << error;
    EXPECT_EQ(MadeLevelFile::Import(Data(), "Zigzag 2", error)->name, "Again");
}

TEST_F(MadeLevelFileTest, NamesThatLeadOutOfTheFolderOrOntoTheGamesFilesAreRefused) {
    fs::create_directories(dir_.path() / "elsewhere");
    Write(dir_.path() / "elsewhere" / "secret.orv", MadeLevelCode::Encode(ov::test::EveryPiece()));
    // The link has a plain name and its target holds a valid level code, so neither the name nor
    // the content can be the cause of a refusal: only the link itself can.
    fs::create_symlink(dir_.path() / "elsewhere" / "secret.orv", Data() / "link.orv");
    Write(Data() / "prefs.db", "the player's records");
    const std::string names[] = {
        "",         "   ",  "../escape",   "../escape.orv", "/tmp/abs.orv", "sub/inner.orv", "a\\b.orv",
        "prefs.db", ".orv", ".hidden.orv", "two.dots.orv",  "link.orv",     "名前.orv",      std::string(80, 'a')};
    for (const std::string& name : names) {
        // Fresh for each name, so a reason left by an earlier name cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(MadeLevelFile::Export(Data(), name, ov::test::EveryPiece(), error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_FALSE(MadeLevelFile::Import(Data(), name, error).has_value()) << name;
    }
    std::ifstream kept(Data() / "prefs.db");
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(text, "the player's records") << "the game's own file untouched";
    EXPECT_FALSE(fs::exists(dir_.path() / "escape.orv"));
    // At this point the folder holds prefs.db and the link, so an empty list also shows that none
    // of the refused exports left a level file behind.
    EXPECT_EQ(MadeLevelFile::List(Data()), std::vector<std::string>{}) << "a link out of the folder is not listed";
}

TEST_F(MadeLevelFileTest, FilesThatAreNoLevelAreRefusedWithTheCodesReason) {
    const std::string good = MadeLevelCode::Encode(ov::test::EveryPiece());
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // An empty third field marks a text that must be read. The spaced case is the only one: white
    // space and line ends around a good code do no harm. The deep case nests 20000 braces, 40000
    // characters in all, and must come back as a plain refusal.
    const Case cases[] = {
        {"huge", "ORV1-" + std::string(3 * MadeLevelCode::kMaxCodeBytes, 'A'), "far too long"},
        {"deep", std::string(20000, '{') + std::string(20000, '}'), "not a level code"},
        {"empty", "", "not a level code"},
        {"cut", good.substr(0, good.size() / 2), "damaged"},
        {"spaced", "\n  " + good + "\r\n", ""},
    };
    for (const Case& c : cases) {
        Write(Data() / (std::string(c.name) + ".orv"), c.text);
        std::string error;
        const bool read = MadeLevelFile::Import(Data(), c.name, error).has_value();
        EXPECT_EQ(read, std::string(c.says).empty()) << c.name << ": " << error;
        if (!read) {
            EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        }
    }
    std::string error;
    EXPECT_FALSE(MadeLevelFile::Import(Data(), "missing", error).has_value());
    EXPECT_NE(error.find("no level file"), std::string::npos) << error;
}

}  // namespace
