/*
 * Exercises the preference store against real SQLite files: typed reads and writes, grouped
 * writes, and what happens when the file is damaged, linked, read-only or cut off by a killed
 * process. Most tests write through one Prefs, let it go out of scope and open a second on the
 * same folder, so that what is checked comes from the file and not from memory. The log is shared
 * by the whole process and emptied when taken, so tests drain it before the step whose messages
 * they check. An empty log afterwards means that the store opened without a complaint.
 */
#include "data/Prefs.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "data/PrefsTransaction.h"

namespace ov {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Counts matches that do not overlap, going on after the end of each one. what must not be empty:
// the search would then find the same position again without end.
int CountOccurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size())) ++n;
    return n;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Returns the damaged stores that were moved aside, one path for each. Their -wal and -shm
// companions carry the same prefix and are left out, so the size of the result is the number of
// stores. The order is whatever the directory gives.
std::vector<fs::path> CorruptFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            out.push_back(e.path());
        }
    }
    return out;
}

// Every test gets its own empty data folder.
class PrefsTest : public ::testing::Test {
protected:
    // The process id and the test's name keep tests that run at the same time apart. The folder is
    // removed but not created, so a test that opens Prefs straight away also checks that the store
    // makes its own folder.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("orvantis-prefs-" + std::to_string(getpid()) + "-" + info->name()) / "data";
        fs::remove_all(dir_.parent_path());
        Log::TakeCaptured();
    }
    // The overload with an error code does not throw, so a failed cleanup does not turn into a
    // test failure.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_.parent_path(), ec);
    }
    fs::path db() const { return dir_ / "prefs.db"; }

    fs::path dir_;
};

// The type held by value is part of the case: it selects the setter in Store and the getter in
// ExpectStored.
struct StoredCase {
    std::string key;
    PrefValue value;
};

// Keys and values a game may use, including ones that would break string-built SQL.
std::vector<StoredCase> StoredCases() {
    return {
        {"ORVANTIS_OPEN_LEVEL", 12},
        {"ORVANTIS7", 0},
        {"negative", -7},
        {"max", INT_MAX},
        {"min", INT_MIN},
        {"volume", 0.75f},
        {"tiny", 1.17549435e-38f},
        {"huge", std::numeric_limits<float>::max()},
        {"infinite", std::numeric_limits<float>::infinity()},
        {"EM_OV_AppConsent", R"({"advertisingConsent":1})"s},
        {"empty string", ""s},
        {"unicode", "Grüße, 日本語, مرحبا"s},
        {"embedded nul", "a\0b"s},
        {"quote's \"key\"", "it's"s},
        {"'); DROP TABLE prefs; --", "still data"s},
        {"", "the empty key is a key too"s},
    };
}

// The variant holds one type at a time, so just one of these three pointers is set and one setter
// runs.
void Store(Prefs& prefs, const StoredCase& c) {
    if (const int* i = std::get_if<int>(&c.value)) prefs.SetInt(c.key, *i);
    if (const float* f = std::get_if<float>(&c.value)) prefs.SetFloat(c.key, *f);
    if (const std::string* s = std::get_if<std::string>(&c.value)) prefs.SetString(c.key, *s);
}

// The defaults 99 and "?" are not among the values stored, so a missing key, or one kept under
// another type, shows up as a mismatch.
void ExpectStored(const Prefs& prefs, const StoredCase& c) {
    if (const int* i = std::get_if<int>(&c.value)) {
        EXPECT_EQ(prefs.GetInt(c.key, 99), *i) << c.key;
    } else if (const float* f = std::get_if<float>(&c.value)) {
        EXPECT_EQ(prefs.GetFloat(c.key, 99), *f) << c.key;
    } else {
        EXPECT_EQ(prefs.GetString(c.key, "?"), std::get<std::string>(c.value)) << c.key;
    }
    EXPECT_TRUE(prefs.HasKey(c.key)) << c.key;
}

TEST_F(PrefsTest, ValuesOfEachTypeReadBackExactly) {
    Prefs prefs(dir_);
    EXPECT_EQ(prefs.Path(), db());
    EXPECT_FALSE(prefs.IsInMemory());
    for (const StoredCase& c : StoredCases()) Store(prefs, c);
    for (const StoredCase& c : StoredCases()) ExpectStored(prefs, c);

    // SQLite has no NaN: it must still come back as one, not as 0.
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal even to itself, so the comparison in ExpectStored could not check it.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan", 1.0f)));
    EXPECT_EQ(Log::TakeCaptured(), "");
}

TEST_F(PrefsTest, ValuesSurviveReopeningTheStore) {
    {
        // The block closes this store before the next one opens, so the second has to get its
        // values from the file.
        Prefs prefs(dir_);
        for (const StoredCase& c : StoredCases()) Store(prefs, c);
        // While open the store runs in WAL mode: header bytes 18 and 19 say so, and the log exists.
        const std::string header = ReadFile(db()).substr(0, 20);
        // The magic text is 16 bytes with its closing nul; the s suffix keeps that nul in the
        // comparison, where a plain literal would stop before it.
        ASSERT_EQ(header.substr(0, 16), "SQLite format 3\0"s);
        EXPECT_EQ(header[18], 2);
        EXPECT_EQ(header[19], 2);
        // This has to be looked at while the store is open, as SQLite normally removes the log
        // when the last connection closes.
        EXPECT_TRUE(fs::exists(dir_ / "prefs.db-wal"));
    }
    Prefs reopened(dir_);
    for (const StoredCase& c : StoredCases()) ExpectStored(reopened, c);
    EXPECT_EQ(Log::TakeCaptured(), "");
}

TEST_F(PrefsTest, MissingKeysAndKeysOfAnotherTypeGiveTheDefault) {
    Prefs prefs(dir_);
    prefs.SetInt("int", 5);
    prefs.SetFloat("float", 2.5f);
    prefs.SetString("string", "7");

    EXPECT_EQ(prefs.GetInt("missing", 42), 42);
    EXPECT_EQ(prefs.GetFloat("missing", 4.5f), 4.5f);
    EXPECT_EQ(prefs.GetString("missing", "none"), "none");
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetString("missing"), "");

    // Reads do not convert between types: the integer 5 read as a float gives the default -1 and
    // not 5.0, and the string "7" read as an integer gives -1 and not 7.
    EXPECT_EQ(prefs.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("int", "def"), "def");
    EXPECT_EQ(prefs.GetInt("float", -1), -1);
    EXPECT_EQ(prefs.GetString("float", "def"), "def");
    EXPECT_EQ(prefs.GetInt("string", -1), -1);
    EXPECT_EQ(prefs.GetFloat("string", -1.0f), -1.0f);
    EXPECT_FALSE(prefs.HasKey("missing"));
}

TEST_F(PrefsTest, WritingAnotherTypeReplacesTheEntry) {
    Prefs prefs(dir_);
    prefs.SetInt("k", 3);
    prefs.SetString("k", "three");
    EXPECT_EQ(prefs.GetString("k"), "three");
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    prefs.SetFloat("k", 3.0f);
    EXPECT_EQ(prefs.GetFloat("k"), 3.0f);
    EXPECT_EQ(prefs.GetString("k", "gone"), "gone");
    // A key has one entry whatever its type. Were entries kept by key and type, three would be
    // left here.
    EXPECT_EQ(prefs.All().size(), 1u);
}

// A value set to what the store already holds is not written again (no transaction, no disk
// sync); any other value is. The write-ahead log only grows with a write.
TEST_F(PrefsTest, SettingTheStoredValueAgainWritesNothing) {
    struct Case {
        const char* name;
        PrefValue stored;
        PrefValue again;
        bool written;
    };
    const Case cases[] = {
        {"same int", 7, 7, false},
        {"same float", 0.5f, 0.5f, false},
        {"same string", "abc"s, "abc"s, false},
        {"same NaN", std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), false},
        {"other int", 7, 8, true},
        {"other type", 7, 7.0f, true},
        {"other string", "abc"s, "abd"s, true},
    };
    // A log that does not exist counts as empty, so the first write of all is measured like the
    // later ones.
    auto walSize = [this] {
        std::error_code ec;
        const auto size = fs::file_size(dir_ / "prefs.db-wal", ec);
        return ec ? 0u : size;
    };
    Prefs prefs(dir_);
    for (const Case& c : cases) {
        const std::string key = c.name;
        Store(prefs, {key, c.stored});
        // Taken after the first write, so that the difference is due to the second one alone. The
        // store is shared by the cases, but each uses its own name as the key and so starts
        // without an earlier value.
        const auto before = walSize();
        Store(prefs, {key, c.again});
        EXPECT_EQ(walSize() != before, c.written) << c.name;
        // NaN needs its own check here as well, since ExpectStored compares with equality.
        const float* f = std::get_if<float>(&c.again);
        if (f && std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(prefs.GetFloat(key))) << c.name;
        } else {
            ExpectStored(prefs, {key, c.again});
        }
    }
    EXPECT_EQ(Log::TakeCaptured(), "");
}

TEST_F(PrefsTest, DeleteKeyRemovesOneEntryAndDeleteAllEvery) {
    {
        Prefs prefs(dir_);
        prefs.SetInt("a", 1);
        prefs.SetString("b", "2");
        prefs.SetFloat("c", 3.0f);
        prefs.DeleteKey("b");
        // Deleting a key that is not there must leave the other entries alone.
        prefs.DeleteKey("never written");
        EXPECT_TRUE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.GetString("b", "gone"), "gone");
        EXPECT_TRUE(prefs.HasKey("c"));
    }
    {
        Prefs prefs(dir_);
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.All().size(), 2u);
        prefs.DeleteAll();
        EXPECT_TRUE(prefs.All().empty());
        // Written after DeleteAll to show that the emptied store still takes writes. The third
        // opening then finds this entry alone, so the deletion reached the file too.
        prefs.SetInt("after", 1);
    }
    Prefs prefs(dir_);
    ASSERT_EQ(prefs.All().size(), 1u);
    EXPECT_EQ(prefs.GetInt("after"), 1);
}

TEST_F(PrefsTest, AnIntegerReadAgainFollowsEveryKindOfChangeToTheStore) {
    // Integers and missing keys are kept between reads: each way of changing the store must be
    // seen by the next read, of the key written and of one read before it that was missing.
    struct Change {
        const char* name;
        std::function<void(Prefs&)> change;
        // Where the change gives the key another type, -1 is expected: GetInt treats a float or a
        // string as no integer and returns the default.
        int thrust;  // GetInt("thrust", -1) afterwards
        int absent;  // GetInt("absent", -1) afterwards
    };
    const std::vector<Change> changes = {
        {"SetInt", [](Prefs& p) { p.SetInt("thrust", 0); }, 0, -1},
        {"SetInt of the missing key", [](Prefs& p) { p.SetInt("absent", 4); }, 1, 4},
        {"SetFloat", [](Prefs& p) { p.SetFloat("thrust", 1.0f); }, -1, -1},
        {"SetString", [](Prefs& p) { p.SetString("thrust", "1"); }, -1, -1},
        {"SetAll",
         [](Prefs& p) {
             p.SetAll({{"thrust", 7}, {"absent", 8}});
         },
         7, 8},
        {"a group",
         [](Prefs& p) {
             p.BeginGroup();
             p.SetInt("thrust", 5);
             // Read before the group ends: the value kept from the earlier read, 1, must already
             // have given way to 5.
             EXPECT_EQ(p.GetInt("thrust", -1), 5);
             p.EndGroup();
         },
         5, -1},
        {"DeleteKey", [](Prefs& p) { p.DeleteKey("thrust"); }, -1, -1},
        {"DeleteAll", [](Prefs& p) { p.DeleteAll(); }, -1, -1},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // Each change starts from a new store with thrust at 1 and absent missing, so the expected
        // numbers do not depend on the order of the list.
        fs::remove_all(dir_);
        Prefs prefs(dir_);
        prefs.SetInt("thrust", 1);
        // These two reads are what makes the test work: they let the store keep both a found value
        // and a miss before the change, so that a stale answer could show in the reads after it.
        ASSERT_EQ(prefs.GetInt("thrust", -1), 1);
        ASSERT_EQ(prefs.GetInt("absent", -1), -1);
        c.change(prefs);
        EXPECT_EQ(prefs.GetInt("thrust", -1), c.thrust);
        EXPECT_EQ(prefs.GetInt("absent", -1), c.absent);
    }
}

TEST_F(PrefsTest, AllListsEveryEntryWithItsTypeSortedByKey) {
    Prefs prefs(dir_);
    prefs.SetString("b", "x");
    prefs.SetInt("ORVANTIS10", 10);
    prefs.SetFloat("a", 0.5f);
    prefs.SetInt("ORVANTIS2", 2);
    prefs.SetInt("\xc3\xa9t\xc3\xa9", 1);  // UTF-8 sorts after ASCII, byte by byte
    // The order is by bytes, not by number or alphabet: ORVANTIS10 comes before ORVANTIS2 because
    // '1' is less than '2', and capitals come before small letters.
    const std::vector<std::pair<std::string, PrefValue>> expected = {
        {"ORVANTIS10", 10}, {"ORVANTIS2", 2}, {"a", 0.5f}, {"b", "x"s}, {"\xc3\xa9t\xc3\xa9", 1},
    };
    EXPECT_EQ(prefs.All(), expected);
}

// One way of ruining a store. The damage function is a plain pointer, so the lambdas in the table
// capture nothing and get all they need from the path.
struct DamageCase {
    const char* what;
    // Turns the healthy store at `db` into a damaged one; returns the bytes expected to be kept.
    std::string (*damage)(const fs::path& db);
    // Only a file refused before SQLite reads it keeps its -wal byte for byte; SQLite drops a
    // -wal that holds no valid frames when it closes the damaged file.
    bool walKept;
};

// The bytes look irregular but are the same on each run, so a failure can be repeated. They start
// 7, 138, 13: for i = 2, 2 * 131 + 7 is 269, and its low eight bits are 13.
std::string Garbage(size_t n) {
    std::string bytes;
    for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xff));
    return bytes;
}

const DamageCase kDamageCases[] = {
    {"garbage bytes",
     [](const fs::path& db) {
         const std::string bytes = "this is not a database\n" + Garbage(3000);
         WriteFile(db, bytes);
         return bytes;
     },
     true},
    {"a file cut short inside the header",
     [](const fs::path& db) {
         // Ten bytes, fewer than the 16 of the magic text, so even that cannot be matched in full.
         const std::string bytes = "SQLite for";
         WriteFile(db, bytes);
         return bytes;
     },
     true},
    {"a SQLite header followed by garbage",
     [](const fs::path& db) {
         // The magic text is right here and the header fields after it are not, so a look at the
         // first 16 bytes does not reveal the damage.
         const std::string bytes = "SQLite format 3\0"s + Garbage(8192);
         WriteFile(db, bytes);
         return bytes;
     },
     false},
    {"a damaged page inside a real store",
     [](const fs::path& db) {
         {
             // The 300 values of 100 bytes come to 30000 bytes, enough to reach beyond the part
             // overwritten below, which ends at byte 16384. The block closes the store first, so
             // that the file read next holds them.
             Prefs prefs(db.parent_path());
             for (int i = 0; i < 300; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadFile(db);
         // Page 1 (the header and schema) stays readable; the table's pages do not.
         for (size_t i = 4096; i < bytes.size() && i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         WriteFile(db, bytes);
         return bytes;
     },
     false},
};

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string kept = c.damage(db());
        // Written after the damage, because one of the damage functions opens and closes a real
        // store in this folder, which would deal with a log found there.
        WriteFile(dir_ / "prefs.db-wal", "stale log of the damaged file");
        // Drops what the damage step may have logged, so that the single line counted below
        // belongs to the opening of the damaged store.
        Log::TakeCaptured();
        {
            Prefs prefs(dir_);
            EXPECT_FALSE(prefs.IsInMemory());
            EXPECT_TRUE(prefs.All().empty());
            prefs.SetInt("ORVANTIS_OPEN_LEVEL", 3);
            EXPECT_EQ(prefs.GetInt("ORVANTIS_OPEN_LEVEL"), 3);
        }
        const std::vector<fs::path> moved = CorruptFiles(dir_);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadFile(moved[0]), kept);
        if (c.walKept) {
            EXPECT_EQ(ReadFile(moved[0].string() + "-wal"), "stale log of the damaged file");
        }

        const std::string log = Log::TakeCaptured();
        // The whole recovery is reported in one line, which names both the damaged file and the
        // place it was moved to.
        EXPECT_EQ(CountOccurrences(log, "\n"), 1) << log;
        EXPECT_EQ(log.rfind("Warning: Prefs: " + db().string() + " is damaged", 0), 0u) << log;
        EXPECT_NE(log.find("moved it to " + moved[0].string()), std::string::npos) << log;

        // The fresh store is a healthy one: reopening it reports nothing.
        Prefs reopened(dir_);
        EXPECT_EQ(reopened.GetInt("ORVANTIS_OPEN_LEVEL"), 3);
        EXPECT_EQ(Log::TakeCaptured(), "");
    }
}

TEST_F(PrefsTest, ASecondDamagedFileDoesNotReplaceTheFirstOneMovedAside) {
    fs::create_directories(dir_);
    WriteFile(db(), "first garbage");
    { Prefs prefs(dir_); }
    // Overwrites the fresh store that the opening above left behind. The two moves follow each
    // other closely, so the names given to the files must differ even then.
    WriteFile(db(), "second garbage");
    { Prefs prefs(dir_); }
    const std::vector<fs::path> moved = CorruptFiles(dir_);
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {ReadFile(moved[0]), ReadFile(moved[1])};
    // A directory lists its files in no fixed order, so the contents are sorted before they are
    // compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(PrefsTest, AnUnusableFolderFallsBackToAStoreInMemory) {
    // A regular file where the data folder should be: nothing can be created below it (even as root).
    fs::create_directories(dir_.parent_path());
    WriteFile(dir_, "a file, not a folder");
    const fs::path inside = dir_ / "orvantis";
    {
        Prefs prefs(inside);
        EXPECT_TRUE(prefs.IsInMemory());
        // Path still names the file that was asked for, although nothing is stored there.
        EXPECT_EQ(prefs.Path(), inside / "prefs.db");
        prefs.SetInt("level", 4);
        prefs.SetString("name", "x");
        EXPECT_EQ(prefs.GetInt("level"), 4);
        EXPECT_EQ(prefs.All().size(), 2u);
    }
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(CountOccurrences(log, "\n"), 1) << log;
    EXPECT_NE(log.find("Warning: Prefs: cannot use " + (inside / "prefs.db").string()), std::string::npos) << log;
    EXPECT_NE(log.find("in memory"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(dir_), "a file, not a folder");
}

TEST_F(PrefsTest, AStorePlantedAsASymbolicLinkIsNotFollowedNorMovedAside) {
    // Whether the link points at a store, at another file or nowhere, nothing behind it changes.
    struct Case {
        const char* name;
        const char* target;  // relative to the test folder; "" leaves it missing
        const char* content;
    } cases[] = {{"to a text file", "victim.txt", "precious\n"}, {"to nowhere", "", ""}};
    for (const Case& c : cases) {
        // The whole test folder goes, not just the data folder, since the link's target lies
        // beside the data folder and would otherwise remain from the case before.
        fs::remove_all(dir_.parent_path());
        fs::create_directories(dir_);
        const fs::path target = dir_.parent_path() / (*c.target ? c.target : "missing");
        if (*c.target) WriteFile(target, c.content);
        fs::create_symlink(target, db());
        {
            Prefs prefs(dir_);
            EXPECT_TRUE(prefs.IsInMemory()) << c.name;
            prefs.SetInt("level", 4);
        }
        const std::string log = Log::TakeCaptured();
        EXPECT_NE(log.find("is a symbolic link, not followed"), std::string::npos) << c.name << ": " << log;
        // is_symlink looks at the link itself, while the exists check below follows it and so
        // tells whether the target was created.
        EXPECT_TRUE(fs::is_symlink(db())) << c.name << ": the link stays where it was";
        if (*c.target) {
            EXPECT_EQ(ReadFile(target), c.content) << c.name;
        } else {
            EXPECT_FALSE(fs::exists(target)) << c.name << ": nothing was created through the link";
        }
    }
}

// Reads the counters the child reports after each committed write until `until` is reached, the
// pipe closes or the deadline passes; returns the last one.
int ReadReports(int fd, int last, int until, std::chrono::milliseconds timeout) {
    // The deadline is fixed once and the time left is worked out again before each wait, so a
    // steady stream of reports cannot extend the timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (last < until) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        // Zero means the time ran out and a negative result an error; both end the reading with
        // the last counter received.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        int value = 0;
        const ssize_t n = read(fd, &value, sizeof value);
        // A read gives 0 bytes once the writing end is closed and the pipe is empty. last is
        // changed only after a complete integer has arrived.
        if (n != static_cast<ssize_t>(sizeof value)) break;
        last = value;
    }
    return last;
}

TEST_F(PrefsTest, AProcessKilledWhileWritingLeavesAnIntactStoreWithAValueItWrote) {
    int written = 0;
    // Several rounds on the same file give the kill more chances to land inside a commit.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Output still in the buffers would be copied into the child by the fork and could then
        // appear twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child never returns into the test framework.
            close(fds[0]);
            {
                Prefs prefs(dir_);
                // Counting goes on from the value already stored, so each SetInt brings a new
                // value and causes a real commit. The upper end is far off, so that the kill comes
                // while the child is still writing.
                for (int i = written + 1; i <= written + 1000000; ++i) {
                    prefs.SetInt("counter", i);
                    // The report follows the return of SetInt, so a counter seen by the parent
                    // stands for a finished write.
                    if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) break;
                }
            }
            // Leaves without running exit handlers or flushing the copied buffers, which belong to
            // the parent's test run.
            _exit(0);
        }
        // The parent gives up its copy of the writing end; while it stayed open, the pipe would
        // not report its end after the child's death.
        close(fds[1]);
        int last = ReadReports(fds[0], written, written + 20, std::chrono::seconds(10));
        ASSERT_GE(last, written + 20) << "the child did not start writing";
        // The delay grows from 10 to 17 to 24 milliseconds, so the kill falls at a different point
        // in each round.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + 7 * round));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Reports sent before the kill are still in the pipe. They are read only after waitpid,
        // when no more can come, so last becomes the final counter reported.
        last = ReadReports(fds[0], last, INT_MAX, std::chrono::milliseconds(200));
        close(fds[0]);

        Log::TakeCaptured();
        Prefs reopened(dir_);
        EXPECT_FALSE(reopened.IsInMemory());
        // If 57 was the last report, the store holds 57, or 58 when the kill fell between the
        // commit of 58 and its report.
        const int stored = reopened.GetInt("counter", -1);
        // Every reported write was committed; the kill may also have come after a commit and
        // before its report.
        EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last reported " << last;
        EXPECT_EQ(reopened.All().size(), 1u);
        EXPECT_EQ(Log::TakeCaptured(), "");
        EXPECT_TRUE(CorruptFiles(dir_).empty());
        // Taken from the store and not from last, which may be one behind, so that the next round
        // starts above what the file holds.
        written = stored;
    }
}

}  // namespace
}  // namespace ov

namespace ov {
namespace {

TEST_F(PrefsTest, WritesOfAGroupAreSeenInsideItAndStoredOnlyWhenItEnds) {
    Prefs prefs(dir_);
    prefs.SetInt("answer", 0);
    {
        PrefsTransaction outer(prefs);
        prefs.SetInt("answer", 1);
        prefs.SetString("record", "{\"advertisingConsent\":1}");
        {
            // The end of an inner group stores nothing by itself: level has to wait for the outer
            // group, as the second store opened below shows.
            PrefsTransaction inner(prefs);
            prefs.SetInt("level", 2);
        }
        EXPECT_EQ(prefs.GetInt("answer", 9), 1) << "the group reads its own writes";
        EXPECT_EQ(prefs.GetString("record", "", 100), "{\"advertisingConsent\":1}");
        EXPECT_TRUE(prefs.HasKey("level"));
        Prefs other(dir_);  // another process's view: nothing yet, the inner group included
        EXPECT_EQ(other.GetInt("answer", 9), 0);
        EXPECT_FALSE(other.HasKey("record"));
        EXPECT_FALSE(other.HasKey("level"));
    }
    // Opened after the outer group has ended, so it sees the writes of both groups together.
    Prefs after(dir_);
    EXPECT_EQ(after.GetInt("answer", 9), 1);
    EXPECT_EQ(after.GetString("record", ""), "{\"advertisingConsent\":1}");
    EXPECT_EQ(after.GetInt("level", 9), 2);
}

// A file SQLite will only read (here: its header asks for a writer newer than any there is) is
// read into memory: what it holds shows, what is written reads back, and the file stays as it was.
TEST_F(PrefsTest, AFileThatCanOnlyBeReadIsReadIntoMemoryAndLeftAsItWas) {
    {
        Prefs prefs(dir_);
        prefs.SetInt("ORVANTIS1", 1234);
    }
    std::string bytes;
    {
        std::ifstream in(db(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 18u);
    // A store in WAL mode has 2 here. With 3, SQLite can still read the file but will not write to
    // it.
    bytes[18] = char(3);  // the file format's write version
    // The stream is a temporary and closes at the end of this statement, so the changed bytes are
    // in the file before Prefs opens it.
    std::ofstream(db(), std::ios::binary | std::ios::trunc) << bytes;
    Log::TakeCaptured();
    {
        Prefs prefs(dir_);
        EXPECT_TRUE(prefs.IsInMemory());
        EXPECT_EQ(prefs.GetInt("ORVANTIS1", 0), 1234) << "what the file holds still shows";
        prefs.SetInt("ORVANTIS_OPEN_LEVEL", 7);
        EXPECT_EQ(prefs.GetInt("ORVANTIS_OPEN_LEVEL", 0), 7) << "a write reads back for the rest of the run";
    }
    EXPECT_NE(Log::TakeCaptured().find("can only be read"), std::string::npos);
    std::ifstream in(db(), std::ios::binary);
    // The comparison covers the whole file, so it shows that the value written above stayed in
    // memory and that the odd version byte was not put right.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
}

TEST_F(PrefsTest, AStringLongerThanItsKindCanBeIsNotRead) {
    Prefs prefs(dir_);
    prefs.SetString("ghost", std::string(1000, 'g'));
    prefs.SetInt("count", 5);
    Log::TakeCaptured();
    // The limit is inclusive: 1000 bytes are refused at 999, with a warning and the default, and
    // returned whole at 1000. A string over the limit is not cut to fit.
    EXPECT_EQ(prefs.GetString("ghost", "none", 999), "none");
    EXPECT_NE(Log::TakeCaptured().find("'ghost' is 1000 bytes, more than such a value can be (999)"),
              std::string::npos);
    EXPECT_EQ(prefs.GetString("ghost", "none", 1000), std::string(1000, 'g'));
    EXPECT_EQ(prefs.GetString("count", "none", 1000), "none") << "a number is no string";
    EXPECT_EQ(prefs.GetString("missing", "none", 1000), "none");
}

}  // namespace
}  // namespace ov
