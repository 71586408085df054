// The analytics simulator appends its events to a file of the data folder: never through a link
// planted there, with one log line however many events find it unusable, and never past its limit,
// keeping the newest events whole.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "base/Log.h"
#include "services/Analytics.h"
#include "services/ServiceConfig.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

// Feeds events to the analytics simulator in a temporary folder, then reads the files back and
// compares them with what should have survived. Each table case first plants something in the
// folder, such as a link, a folder or an oversized file, and only then creates the Analytics
// object. The "tick" events carry a running number, so that Ticks can tell which ones were kept,
// lost or torn. A missing file reads back as empty text here.
std::string ReadBack(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    // The search resumes one character after the last hit, so overlapping hits would count too:
    // "aa" is found twice in "aaa".
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

TEST(AnalyticsFile, EventsAreAppendedOnlyToARegularFileOfTheDataFolder) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& data, const fs::path& victim)> plant;
        int linesWritten;      // event lines found in the data folder's file after two events
        const char* logPiece;  // the one line said, or null for none
    };
    const Case cases[] = {
        {"no file yet", [](const fs::path&, const fs::path&) {}, 2, nullptr},
        {"a link to a file elsewhere",
         [](const fs::path& d, const fs::path& v) { fs::create_symlink(v, d / Analytics::kFileName); }, 0,
         "analytics.jsonl is a symbolic link, not followed"},
        {"a folder", [](const fs::path& d, const fs::path&) { fs::create_directory(d / Analytics::kFileName); }, 0,
         "analytics.jsonl is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path data = dir.path() / "data", victim = dir.path() / "victim.txt";
        fs::create_directories(data);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before anything else touches the file.
        std::ofstream(victim) << "precious\n";
        c.plant(data, victim);
        Log::TakeCaptured();
        Analytics analytics(data, nullptr);
        analytics.CustomEvent("level_start", {{"level", "1"}});
        // A second event is what shows that the complaint is made once per file and not once per
        // event.
        analytics.CustomEvent("level_fail", {{"level", "1"}});
        const std::string log = Log::TakeCaptured();
        EXPECT_EQ(ReadBack(victim), "precious\n") << c.name;
        const fs::path file = data / Analytics::kFileName;
        // symlink_status looks at the entry itself, where status would follow a link and take it
        // for the victim's regular file. Links and folders thus count as zero lines written.
        const int lines = fs::is_regular_file(fs::symlink_status(file)) ? Count(ReadBack(file), "\"event\"") : 0;
        EXPECT_EQ(lines, c.linesWritten) << c.name;
        if (c.logPiece) {
            EXPECT_EQ(Count(log, c.logPiece), 1) << c.name << ":\n" << log;
        } else {
            EXPECT_EQ(Count(log, "analytics: cannot write"), 0) << c.name << ":\n" << log;
        }
        EXPECT_EQ(analytics.Recorded().size(), 2u) << c.name << ": the events themselves still count";
    }
}

// Must stay equal to the fileBytes value in SmallFiles, which the tests pass to Analytics as its
// limit.
constexpr long long kLimit = 1024;

std::unique_ptr<ServiceConfig> SmallFiles() {
    return ServiceConfig::FromText(R"({"analytics": {"fileBytes": 1024}})", "test");
}

// A last piece without a line end is returned as a line as well, so torn lines stay visible to the
// callers.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadBack(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// The numbers of the "tick" events in LINES, in order; -1 for a line that is not one whole.
std::vector<int> Ticks(const std::vector<std::string>& lines) {
    static const std::regex whole(R"re(\{"event":"tick","parameters":\{"n":"(\d+)"\},"time":[-+.0-9e]+\})re");
    std::vector<int> ticks;
    std::smatch m;
    // Lines of other events are skipped rather than reported. A line that begins like a tick but
    // breaks off, or has something glued to its end, does not match the whole pattern and gives
    // -1.
    for (const std::string& line : lines)
        if (line.rfind("{\"event\":\"tick\"", 0) == 0)
            ticks.push_back(std::regex_match(line, m, whole) ? std::stoi(m[1]) : -1);
    return ticks;
}

void Tick(Analytics& analytics, int n) { analytics.CustomEvent("tick", {{"n", std::to_string(n)}}); }

std::vector<std::string> OldLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(R"({"event":"old","parameters":{"n":")" + std::to_string(i) + "\"}}");
    return lines;
}

TEST(AnalyticsFile, TheFileStaysUnderItsLimitAndTheNewestEventsAreKeptWhole) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& data, const fs::path& victim)> plant;
        bool previousKept;     // the file before the current one is kept as analytics.1.jsonl
        const char* logPiece;  // the one line said, or null for none
    };
    // A leftover part file has to be gone at the end, and a planted link has to be replaced by a
    // real file without touching its target. A folder in that place cannot be replaced, so the
    // earlier events are lost there, with one log line, while the current file keeps to its limit.
    const Case cases[] = {
        {"a fresh folder", [](const fs::path&, const fs::path&) {}, true, nullptr},
        {"a part file left by a crash",
         [](const fs::path& d, const fs::path&) { std::ofstream(d / "analytics.1.jsonl.part") << "{\"event\":\"ti"; },
         true, nullptr},
        {"a link planted as the previous file",
         [](const fs::path& d, const fs::path& v) { fs::create_symlink(v, d / Analytics::kPreviousFileName); }, true,
         nullptr},
        {"a folder in the previous file's place",
         [](const fs::path& d, const fs::path&) { fs::create_directory(d / Analytics::kPreviousFileName); }, false,
         "analytics: cannot keep the earlier events in"},
    };
    constexpr int kEvents = 100;  // about 60 bytes each: several files' worth
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path data = dir.path() / "data", victim = dir.path() / "victim.txt";
        fs::create_directories(data);
        std::ofstream(victim) << "precious\n";
        c.plant(data, victim);
        Log::TakeCaptured();
        // Analytics receives a plain pointer to this configuration; declared first, the
        // configuration is destroyed after it.
        auto config = SmallFiles();
        Analytics analytics(data, config.get());
        for (int i = 0; i < kEvents; ++i) Tick(analytics, i);
        const std::string log = Log::TakeCaptured();

        const fs::path file = data / Analytics::kFileName, previous = data / Analytics::kPreviousFileName;
        EXPECT_EQ(ReadBack(victim), "precious\n") << c.name;
        EXPECT_LE(fs::file_size(file), kLimit) << c.name;
        std::vector<int> ticks = Ticks(Lines(file));
        ASSERT_FALSE(ticks.empty()) << c.name;
        if (c.previousKept) {
            ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(previous))) << c.name;
            EXPECT_LE(fs::file_size(previous), kLimit) << c.name;
            std::vector<int> before = Ticks(Lines(previous));
            // 1024 / 70 is 14 in whole numbers, so at least 15 events must remain in the two files
            // together.
            EXPECT_GT(before.size() + ticks.size(), size_t(kLimit / 70)) << c.name << ": a file's worth at least";
            // The previous file holds the older events, so its numbers go in front to make one
            // ascending run.
            ticks.insert(ticks.begin(), before.begin(), before.end());
        }
        EXPECT_FALSE(fs::exists(data / "analytics.1.jsonl.part")) << c.name;
        // Whole lines, one run of the latest events up to the last one, none missing between.
        for (size_t i = 0; i < ticks.size(); ++i)
            EXPECT_EQ(ticks[i], kEvents - int(ticks.size()) + int(i)) << c.name << " line " << i;
        if (c.logPiece) {
            EXPECT_EQ(Count(log, c.logPiece), 1) << c.name << ":\n" << log;
        } else {
            EXPECT_EQ(log, "") << c.name;
        }
    }
}

TEST(AnalyticsFile, AnOldFileOverTheLimitKeepsOnlyItsNewestWholeLinesAndATornLineStaysApart) {
    struct Case {
        const char* name;
        std::string old;
        std::vector<std::string> previous;  // analytics.1.jsonl after one event
        std::vector<std::string> current;   // analytics.jsonl after it, but for the event's own line
    };
    const std::vector<std::string> old = OldLines(400);  // about 14 kB
    std::string many;
    for (const std::string& line : old) many += line + "\n";
    std::vector<std::string> newest;  // the last lines that fit in the limit with their line ends
    // The loop walks backwards and adds up sizes in its own condition. The last lines take 41
    // bytes each with their line end, so 24 of them make 984 bytes and fit, while a 25th would
    // reach 1025 and end the loop. Inserting at the front keeps the lines in file order.
    for (size_t i = old.size(), bytes = 0; i-- > 0 && (bytes += old[i].size() + 1) <= size_t(kLimit);)
        newest.insert(newest.begin(), old[i]);
    // The oversized file leaves its newest lines in the previous file, and a single overlong line
    // leaves nothing. The torn line has no line end, so the new event must start on a line of its
    // own instead of continuing it.
    const Case cases[] = {
        {"a file grown past the limit", many, newest, {}},
        {"one line longer than the limit", std::string(3000, 'x') + "\n", {}, {}},
        {"a line torn by a power cut", "{\"event\":\"old\",\"param", {}, {"{\"event\":\"old\",\"param"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir.path() / Analytics::kFileName, previous = dir.path() / Analytics::kPreviousFileName;
        std::ofstream(file, std::ios::binary) << c.old;
        auto config = SmallFiles();
        Analytics analytics(dir.path(), config.get());
        Tick(analytics, 7);
        std::vector<std::string> lines = Lines(file);
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(Ticks({lines.back()}), std::vector<int>{7}) << c.name;
        lines.pop_back();
        EXPECT_EQ(lines, c.current) << c.name;
        // The previous file may be absent, but only in cases that expect no lines in it.
        if (fs::exists(previous)) {
            EXPECT_LE(fs::file_size(previous), kLimit) << c.name;
            EXPECT_EQ(Lines(previous), c.previous) << c.name;
        } else {
            EXPECT_TRUE(c.previous.empty()) << c.name;
        }
    }
}

TEST(AnalyticsFile, ALineCutShortByAFullDiskIsTakenBack) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must write into this test's folder
    TempDir dir;
    const fs::path file = dir.path() / Analytics::kFileName;
    // The block runs in a forked child, so the ignored signal and the file size limit do not reach
    // the test process. Event 0 fits, event 1 gets only 20 bytes before the write is cut short,
    // and event 2 is written after the limit is raised again. Only the soft limit is changed,
    // because a lowered hard limit could not be raised back without privileges.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the size limit is cut short instead
            Analytics analytics(dir.path(), nullptr);
            Tick(analytics, 0);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t unlimited = limit.rlim_cur;
            limit.rlim_cur = fs::file_size(file) + 20;  // room for a third of the next line
            setrlimit(RLIMIT_FSIZE, &limit);
            Tick(analytics, 1);
            limit.rlim_cur = unlimited;
            setrlimit(RLIMIT_FSIZE, &limit);
            Tick(analytics, 2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Had the piece of event 1 stayed, event 2 would have been glued to it and read as -1. The
    // line count below also catches remains that Ticks would skip.
    EXPECT_EQ(Ticks(Lines(file)), (std::vector<int>{0, 2}));
    EXPECT_EQ(Lines(file).size(), 2u) << ReadBack(file);
}

}  // namespace
}  // namespace ov::test
