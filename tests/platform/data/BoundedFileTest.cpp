// Files read whole only when they are regular files within their bound, and the data folder's
// files reached without following a link.
#include "data/BoundedFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TempDir.h"
#include "data/DataFolder.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

std::string ReadBack(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// make puts something at file, and may use dir for what a link there points to. A null text marks
// a refusal, so an empty file, which is read successfully, expects "" and not null.
struct ReadCase {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& dir)> make;
    BoundedFile::Links links;
    const char* text;  // what is read, or null when refused
    const char* why;   // a piece of the reason given when refused
};

// GoogleTest finds this by its name and argument type and prints the case's name with a failure;
// without it the struct would be shown as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class BoundedFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BoundedFileRead, ReadsOnlyARegularFileWithinItsBound) {
    const ReadCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir.path() / "settings.json";
    c.make(file, dir.path());
    // text starts out filled so that both outcomes show: a refusal has to empty it, and reading an
    // empty file has to replace it with nothing.
    std::string text = "left over", why;
    // A named pipe nobody writes, a device without end: each answer comes at once.
    const bool ok = BoundedFile::Read(file, 16, text, why, c.links);
    // The pointer decides here, not the length of the text: AnEmptyFile expects "" and takes this
    // branch.
    if (c.text) {
        EXPECT_TRUE(ok) << why;
        EXPECT_EQ(text, c.text);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(text.empty());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The bound is 16 bytes in each case, and it is inclusive: 16 are read, 17 are refused with their
// size in the reason. The folder, pipe and device cases use Follow, so their refusal comes from
// the kind of file and not from the rule on links.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedFileRead,
    ::testing::Values(
        ReadCase{"ARegularFile", [](const fs::path& f, const fs::path&) { Write(f, "{\"a\": 1}"); },
                 BoundedFile::Links::Refuse, "{\"a\": 1}", ""},
        ReadCase{"AnEmptyFile", [](const fs::path& f, const fs::path&) { Write(f, ""); }, BoundedFile::Links::Refuse, "",
                 ""},
        ReadCase{"ExactlyAtTheBound", [](const fs::path& f, const fs::path&) { Write(f, std::string(16, 'x')); },
                 BoundedFile::Links::Refuse, "xxxxxxxxxxxxxxxx", ""},
        ReadCase{"OneByteOverTheBound", [](const fs::path& f, const fs::path&) { Write(f, std::string(17, 'x')); },
                 BoundedFile::Links::Refuse, nullptr, "is larger than 16 bytes (17)"},
        ReadCase{"Missing", [](const fs::path&, const fs::path&) {}, BoundedFile::Links::Follow, nullptr,
                 "cannot be read"},
        ReadCase{"AFolder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); },
                 BoundedFile::Links::Follow, nullptr, "is a folder, not a regular file"},
        ReadCase{"ANamedPipeNobodyWrites", [](const fs::path& f, const fs::path&) { ::mkfifo(f.c_str(), 0600); },
                 BoundedFile::Links::Follow, nullptr, "is a named pipe, not a regular file"},
        ReadCase{"ALinkToDevZero", [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/zero", f); },
                 BoundedFile::Links::Follow, nullptr, "is a character device, not a regular file"},
        ReadCase{"ALinkToAFileFollowedWhereLinksMayBe",
                 [](const fs::path& f, const fs::path& d) {
                     // The target is a two-byte regular file, well within the bound, so the links
                     // argument alone decides between this case and the next.
                     Write(d / "real.json", "{}");
                     fs::create_symlink(d / "real.json", f);
                 },
                 BoundedFile::Links::Follow, "{}", ""},
        ReadCase{"ALinkToAFileRefusedWhereNoneMayBe",
                 [](const fs::path& f, const fs::path& d) {
                     Write(d / "real.json", "{}");
                     fs::create_symlink(d / "real.json", f);
                 },
                 BoundedFile::Links::Refuse, nullptr, "is a symbolic link, not followed"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two links lead out of the data folder: rasters directly below it, and entry one level down
// inside the real folder cache. The file outside is read back at the end, after the attempts to
// open or remove something through them.
TEST(DataFolder, NoStepBelowTheDataFolderIsALink) {
    TempDir dir;
    const fs::path data = dir.path() / "data", outside = dir.path() / "outside";
    fs::create_directories(data / "cache");
    fs::create_directories(outside);
    Write(outside / "precious", "keep me");
    fs::create_symlink(outside, data / "rasters");
    fs::create_symlink(outside / "precious", data / "cache" / "entry");

    DataFolder linked(data, "rasters", DataFolder::Create::Yes);
    EXPECT_FALSE(linked.IsOpen());
    EXPECT_NE(linked.Why().find("rasters is a symbolic link, not followed"), std::string::npos) << linked.Why();
    // O_TRUNC would empty the file at the moment of opening, so a followed link would change it
    // even with nothing written.
    EXPECT_EQ(linked.OpenFile("precious", O_WRONLY | O_TRUNC), -1);
    EXPECT_FALSE(linked.Remove("precious"));

    DataFolder nested(data, "cache/inner", DataFolder::Create::Yes);
    EXPECT_TRUE(nested.IsOpen()) << nested.Why();
    EXPECT_TRUE(fs::is_directory(data / "cache" / "inner"));
    // The folder outside does exist, so the refusal comes from the step upwards and not from a
    // missing folder.
    DataFolder up(data, "../outside", DataFolder::Create::No);
    EXPECT_FALSE(up.IsOpen());

    DataFolder cache(data, "cache", DataFolder::Create::No);
    ASSERT_TRUE(cache.IsOpen());
    EXPECT_EQ(cache.OpenFile("entry", O_WRONLY | O_APPEND), -1);
    EXPECT_NE(cache.Why().find("entry is a symbolic link, not followed"), std::string::npos) << cache.Why();
    std::string text;
    EXPECT_FALSE(cache.ReadFile("entry", 100, text));
    // Starts as true so that an entry left out of the listing fails the test as well as one listed
    // as regular.
    bool listedAsRegular = true;
    for (const DataFolder::Entry& e : cache.List())
        if (e.name == "entry") listedAsRegular = e.regular;
    EXPECT_FALSE(listedAsRegular) << "a link is listed as what it is";
    EXPECT_TRUE(cache.Remove("entry")) << "removing a link removes the link";
    EXPECT_EQ(ReadBack(outside / "precious"), "keep me");
}

}  // namespace
}  // namespace ov::test
