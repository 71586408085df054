// The player model (tools/levels/level_player) flies levels as people of three skills would. Its
// figures are the difficulty curve of docs/levels.md, so a run must be repeatable: the same seed
// gives the same tries, and every try ends with a result. With it: level 1 forgives a newcomer's
// first input, and a sample of the first chapter lets a first-timer win 8 tries of 10 (the whole
// game is measured on demand, docs/levels.md).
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

TEST(LevelPlayerTest, LevelOneForgivesEveryFirstInputOfANewcomer) {
    // Holding from the tap, a press at any tenth of the first second, or nothing for a second:
    // after each, the slowest skill takes over and reaches the second section, every try.
    const RunResult run = Player("--opening --tries 3");
    std::string all;
    for (const std::string& line : run.lines) all += line + "\n";
    EXPECT_EQ(run.exitStatus, 0) << all;
    EXPECT_NE(all.find("hold from the tap for 0.5 s: 3 of 3"), std::string::npos) << all;
    EXPECT_NE(all.find("press for 0.3 s at 1.0 s: 3 of 3"), std::string::npos) << all;
    EXPECT_NE(all.find("nothing for 1 s: 3 of 3"), std::string::npos) << all;
}

TEST(LevelPlayerTest, WithoutItsLaunchPadLevelOneKillsANewcomerWhoWaits) {
    // The same level with its launch pad taken away (the pad drawn as a harmless portal): a robot
    // let fall for a second meets the floor, and the opening check says so.
    TempDir dir;
    const fs::path assets = dir.path() / "assets";
    fs::copy(fs::path(ORVANTIS_TEST_DIR).parent_path() / "assets", assets, fs::copy_options::recursive);
    const fs::path level = assets / "Prefabs" / "Level" / "Level1.json";
    std::string text = Read(level);
    const std::string pad = "\"Prefabs/Level/Parts/Ground\"";
    const size_t at = text.find(pad);
    ASSERT_NE(at, std::string::npos) << "level 1 has no launch pad";
    text.replace(at, pad.size(), "\"Prefabs/Level/Parts/Portal\"");
    std::ofstream(level, std::ios::trunc) << text;
    const RunResult run = Player("--opening --tries 1 --assets '" + assets.string() + "'");
    std::string all;
    for (const std::string& line : run.lines) all += line + "\n";
    EXPECT_EQ(run.exitStatus, 1) << all;
    EXPECT_NE(all.find("nothing for 1 s: 0 of 1"), std::string::npos) << all;
}

TEST(LevelPlayerTest, ASampleOfTheFirstChapterLetsAFirstTimerWinEightTriesOfTen) {
    TempDir dir;
    const std::string out = (dir.path() / "sample.tsv").string();
    ASSERT_EQ(Player("--levels 1,6,10 --skills first-timer --tries 20 --jobs 3 --out '" + out + "'").exitStatus, 0);
    std::istringstream lines(Read(out));
    std::string line;
    std::getline(lines, line);
    int wins[11] = {};
    while (std::getline(lines, line)) {
        std::istringstream cells(line);
        int level = 0, tryNo = 0, won = 0;
        std::string skill;
        cells >> level >> skill >> tryNo >> won;
        if (level >= 1 && level <= 10) wins[level] += won;
    }
    for (int level : {1, 6, 10}) EXPECT_GE(wins[level], 16) << "level " << level << ": 8 of 10 or more";
}

TEST(LevelPlayerTest, RefusesWhatItCannotFly) {
    EXPECT_EQ(Player("--levels 0").exitStatus, 2);
    EXPECT_EQ(Player("--skills nobody").exitStatus, 2);
    EXPECT_EQ(Player("--tries 0").exitStatus, 2);
}

}  // namespace
}  // namespace ov::test
