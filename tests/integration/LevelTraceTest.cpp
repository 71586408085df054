// Every level ships with a recorded input trace (tests/traces/level<N>.drive, written by
// tools/levels/level_solver). Replayed by the built game from a fresh data folder, each must reach
// the door: the level's record is stored and the next level is open.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"
#include "data/JsonDocument.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

// Traces() lists this folder for the parameterized tests, while the batch test and the
// shipped-level check build single paths in it by level number.
const fs::path kTraces = fs::path(ORVANTIS_TEST_DIR) / "traces";

struct Trace {
    int level = 0;
    fs::path file;
};

// gtest calls this while it registers the tests, before any of them runs. The error_code overload
// makes a folder that cannot be opened yield an empty list instead of an exception at that early
// point.
std::vector<Trace> Traces() {
    std::vector<Trace> traces;
    const std::regex name("level([0-9]+)\\.drive");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kTraces, ec)) {
        std::smatch m;
        // The name is held in a variable because the match keeps iterators into it, and m[1] is
        // read from them below.
        const std::string file = entry.path().filename().string();
        // The whole name has to match: level12.drive gives 12, while level12.drive.bak is passed
        // over.
        if (std::regex_match(file, m, name)) traces.push_back({std::stoi(m[1]), entry.path()});
    }
    // Directory order is unspecified, so the tests are ordered by number, which puts level 2
    // before level 10 where a sort by name would not.
    std::sort(traces.begin(), traces.end(), [](const Trace& a, const Trace& b) { return a.level < b.level; });
    return traces;
}

using Replay = RunResult;

/// Runs the trace with QUERY appended, in a fresh data folder under DIR.
Replay ReplayTrace(const Trace& trace, const std::string& query, const fs::path& dir) {
    std::ifstream in(trace.file);
    std::stringstream text;
    text << in.rdbuf();
    // The batch test reuses this file, and its expected data folders end in "-replay" after this
    // name, so a rename here must be made there too.
    const fs::path script = dir / "replay.drive";
    // The temporary stream closes at the end of this statement, so the script is completely on
    // disk before the game starts. QUERY goes last, which makes its answers the last lines of the
    // output.
    std::ofstream(script) << text.str() << "\n" << query << "\n";
    const std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '" + std::string(ORVANTIS_BINARY) +
                                "' --headless --data-dir '" + (dir / "data").string() + "' --script '" +
                                script.string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
    return RunCommand(command);
}

// Gives at most the last 2000 bytes for a failure message: of a 5000-byte log, those from offset
// 3000 on, so the first line may be cut. A file that cannot be opened gives an empty string.
std::string Tail(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    const std::string all = s.str();
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

class LevelTraceTest : public ::testing::TestWithParam<Trace> {};

TEST_P(LevelTraceTest, ReachesTheDoorStoresTheRecordAndOpensTheNextLevel) {
    const Trace& trace = GetParam();
    TempDir dir;
    const Replay replay = ReplayTrace(trace, "prefs", dir.path());
    ASSERT_EQ(replay.exitStatus, 0) << "a command of the trace failed; log tail:\n" << Tail(dir.path() / "stderr.txt");
    ASSERT_FALSE(replay.lines.empty());

    // "prefs" was the last command of the script, so its answer is the last line.
    const JsonDocument answer = JsonDocument::Parse(replay.lines.back());
    ASSERT_TRUE(answer.IsValid()) << replay.lines.back();
    const JsonView prefs = answer.Root().Get("prefs");
    ASSERT_TRUE(prefs.IsObject()) << replay.lines.back();

    const JsonView record = prefs.Get(("ORVANTIS" + std::to_string(trace.level)).c_str());
    ASSERT_TRUE(record.IsNumber()) << "no record for level " << trace.level << ": " << replay.lines.back();
    EXPECT_GT(record.AsNumber(), 0);
    const JsonView open = prefs.Get("ORVANTIS_OPEN_LEVEL");
    ASSERT_TRUE(open.IsNumber()) << replay.lines.back();
    // The data folder began empty, so this value comes from this one run: the trace of level 7 has
    // to leave 8 here.
    EXPECT_EQ(open.AsNumber(), trace.level + 1);
}

TEST_P(LevelTraceTest, PlaysTheSameRunEveryTime) {
    // Two replays end on the same frame with the player in the same place: the traces rely on
    // an exact simulation.
    const Trace& trace = GetParam();
    const std::string query = "get Player Rigidbody2D bodyType\nget Player PlayerController curSpeedV\nframes 0";
    TempDir a, b;
    const Replay first = ReplayTrace(trace, query, a.path());
    const Replay second = ReplayTrace(trace, query, b.path());
    ASSERT_EQ(first.exitStatus, 0) << Tail(a.path() / "stderr.txt");
    // Each of the three queries should answer with a line. Without this check, two runs that
    // printed nothing would compare as equal.
    ASSERT_GE(first.lines.size(), 3u);
    EXPECT_EQ(first.lines, second.lines);
}

// gtest wants unique names made of letters and digits, so the level number is used rather than the
// file's path.
std::string TraceName(const ::testing::TestParamInfo<Trace>& info) { return "Level" + std::to_string(info.param.level); }

INSTANTIATE_TEST_SUITE_P(RecordedTraces, LevelTraceTest, ::testing::ValuesIn(Traces()), TraceName);

/// The game run once with every script of SCRIPTS given to --script, in one process.
Replay ReplayInOneProcess(const std::vector<fs::path>& scripts, const fs::path& dataDir, const fs::path& log) {
    std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '" + std::string(ORVANTIS_BINARY) +
                          "' --headless --data-dir '" + dataDir.string() + "'";
    for (const fs::path& script : scripts) command += " --script '" + script.string() + "'";
    return RunCommand(command + " 2>'" + log.string() + "'");
}

/// The closing line of one script of a batch, split from the script's own answers.
struct BatchPart {
    std::vector<std::string> answers;
    JsonDocument closing;
};
// A closing line comes after the answers it belongs to. The lines a, b, closing, c, closing become
// two parts, {a, b} and {c}; output with no closing line gives no parts.
std::vector<BatchPart> SplitBatch(const std::vector<std::string>& lines) {
    // Starting with one open part means parts.back() is valid from the first line on.
    std::vector<BatchPart> parts(1);
    for (const std::string& line : lines) {
        if (line.rfind("{\"script\":", 0) == 0) {
            parts.back().closing = JsonDocument::Parse(line);
            parts.emplace_back();
        } else {
            parts.back().answers.push_back(line);
        }
    }
    // The last closing line opened one more part that no script owns; it goes, along with anything
    // printed after that line.
    parts.pop_back();
    return parts;
}

TEST(LevelTraceFiles, TracesReplayedInOneProcessEndAsEachInAFreshProcess) {
    // Level 1 twice: the second game must not inherit the first one's record, open levels or
    // objects. The query shows the whole end state: every stored preference and the dump of the
    // scene (every object, its place and its fields).
    TempDir dir;
    const std::string query = "prefs\ndump\nframes 0";
    std::vector<fs::path> scripts;
    std::vector<Replay> alone;
    for (int level : {1, 45, 1, 50}) {
        // Folders are numbered by position, not level: level 1 comes twice, and its second run
        // would otherwise start on the data of its first.
        const fs::path own = dir.path() / ("alone" + std::to_string(scripts.size()));
        fs::create_directories(own);
        alone.push_back(ReplayTrace({level, kTraces / ("level" + std::to_string(level) + ".drive")}, query, own));
        ASSERT_EQ(alone.back().exitStatus, 0) << "level " << level << ":\n" << Tail(own / "stderr.txt");
        scripts.push_back(own / "replay.drive");
    }
    const Replay batch = ReplayInOneProcess(scripts, dir.path() / "batch", dir.path() / "batch.txt");
    ASSERT_EQ(batch.exitStatus, 0) << Tail(dir.path() / "batch.txt");
    const std::vector<BatchPart> parts = SplitBatch(batch.lines);
    // The loop indexes parts and alone by the same i, so a different count has to stop the test
    // here.
    ASSERT_EQ(parts.size(), scripts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].answers, alone[i].lines) << "script " << i;
        EXPECT_EQ(parts[i].closing.Root().Get("exit").AsNumber(), 0);
        // Each script of a batch gets its own folder, its position from 1 and then the script's
        // name without extension: 1-replay to 4-replay. The number keeps these four scripts of the
        // same name apart.
        EXPECT_EQ(parts[i].closing.Root().Get("data").AsString(),
                  (dir.path() / "batch" / (std::to_string(i + 1) + "-replay")).string());
    }
    EXPECT_NE(parts[0].answers, parts[1].answers) << "two levels end apart: the comparison can tell";
}

TEST(LevelTraceFiles, AOneProcessReplayLeavesAFolderWithDataAloneAndGoesOn) {
    TempDir dir;
    const fs::path script = dir.path() / "quit.drive";
    std::ofstream(script) << "frames 2\nquit\n";
    // This is the folder the batch will pick for the first script, filled beforehand. The second
    // run of the same script gets 2-quit, which is free.
    const fs::path taken = dir.path() / "batch" / "1-quit";
    fs::create_directories(taken);
    std::ofstream(taken / "prefs.db") << "someone's data";
    const Replay batch = ReplayInOneProcess({script, script}, dir.path() / "batch", dir.path() / "log.txt");
    // One refused script decides the exit status of the whole process, even though the one after
    // it ends with 0.
    EXPECT_EQ(batch.exitStatus, 2);
    const std::vector<BatchPart> parts = SplitBatch(batch.lines);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].closing.Root().Get("exit").AsNumber(), 2);
    EXPECT_TRUE(parts[0].answers.empty()) << "no game ran on the folder";
    EXPECT_EQ(parts[1].closing.Root().Get("exit").AsNumber(), 0) << "the next script still runs";
    std::ifstream kept(taken / "prefs.db");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone's data");
    EXPECT_NE(Tail(dir.path() / "log.txt").find("is not empty"), std::string::npos);
}

TEST(LevelTraceFiles, EveryShippedLevelHasATrace) {
    const fs::path levels = fs::path(ORVANTIS_TEST_DIR).parent_path() / "assets" / "Prefabs" / "Level";
    const std::regex name("Level([0-9]+)\\.json");
    // Gaps are collected and reported together, so one run names every level that still needs a
    // trace.
    std::vector<int> missing;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(levels, ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name) && !fs::exists(kTraces / ("level" + m[1].str() + ".drive")))
            missing.push_back(std::stoi(m[1]));
    }
    EXPECT_TRUE(missing.empty()) << "levels without a trace: " << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace ov::test
