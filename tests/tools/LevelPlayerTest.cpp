// The player model (tools/levels/level_player) flies levels as people of three skills would. Its
// figures are the difficulty curve of docs/levels.md, so a run must be repeatable: the same seed
// gives the same tries, and every try ends with a result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../integration/RunGame.h"
#include "TempDir.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

RunResult Player(const std::string& args) {
    return RunCommand("SDL_VIDEODRIVER=offscreen '" + std::string(ORVANTIS_LEVEL_PLAYER) + "' " + args + " 2>&1");
}

TEST(LevelPlayerTest, TheSameSeedFliesTheSameTriesAndEveryTryEnds) {
    TempDir dir;
    const std::string a = (dir.path() / "a.tsv").string(), b = (dir.path() / "b.tsv").string();
    ASSERT_EQ(Player("--levels 2 --tries 3 --jobs 1 --out '" + a + "'").exitStatus, 0);
    ASSERT_EQ(Player("--levels 2 --tries 3 --jobs 1 --out '" + b + "'").exitStatus, 0);
    const std::string first = Read(a);
    EXPECT_EQ(first, Read(b));
    std::istringstream lines(first);
    std::string line;
    int rows = 0;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        ++rows;
        EXPECT_EQ(line.find("(no result)"), std::string::npos) << line;
        EXPECT_EQ(line.find("(out of time)"), std::string::npos) << line;
    }
    EXPECT_EQ(rows, 3 * 3) << "one line a try of each of the three skills";
}

TEST(LevelPlayerTest, RefusesWhatItCannotFly) {
    EXPECT_EQ(Player("--levels 0").exitStatus, 2);
    EXPECT_EQ(Player("--skills nobody").exitStatus, 2);
    EXPECT_EQ(Player("--tries 0").exitStatus, 2);
}

}  // namespace
}  // namespace ov::test
