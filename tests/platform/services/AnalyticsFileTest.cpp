// The analytics simulator appends its events to a file of the data folder: never through a link
// planted there, with one log line however many events find it unusable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TempDir.h"
#include "base/Log.h"
#include "services/Analytics.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

std::string ReadBack(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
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
        std::ofstream(victim) << "precious\n";
        c.plant(data, victim);
        Log::TakeCaptured();
        Analytics analytics(data, nullptr);
        analytics.CustomEvent("level_start", {{"level", "1"}});
        analytics.CustomEvent("level_fail", {{"level", "1"}});
        const std::string log = Log::TakeCaptured();
        EXPECT_EQ(ReadBack(victim), "precious\n") << c.name;
        const fs::path file = data / Analytics::kFileName;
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

}  // namespace
}  // namespace ov::test
