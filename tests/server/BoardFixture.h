#pragma once
// The leaderboard service as it runs for real: a PostgreSQL of the test's own (started by
// tools/board/pg.sh on a private socket, stopped after), the service binary with its verifier
// processes, and an HTTP client on loopback. Honest runs come from the shipped level traces,
// flown by the service's own `record`.
#include <gtest/gtest.h>
#include <httplib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PgConnection.h"
#include "integration/RunGame.h"
#include "TempDir.h"
#include "data/JsonDocument.h"

extern char** environ;

namespace board::test {

namespace fs = std::filesystem;

inline const fs::path kRepo = fs::path(ORVANTIS_TEST_DIR).parent_path();
inline const std::string kPlayerA = "0123456789abcdef0123456789abcdef";
inline const std::string kPlayerB = "fedcba9876543210fedcba9876543210";

inline std::string Text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A child process started from ARGS, its output in files; killed (if still running) at the end.
class Child {
public:
    Child() = default;
    Child(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    Child(Child&& o) noexcept : pid_(o.pid_) { o.pid_ = -1; }
    Child& operator=(Child&& o) noexcept {
        Stop(SIGKILL);
        pid_ = o.pid_;
        o.pid_ = -1;
        return *this;
    }
    ~Child() { Stop(SIGTERM); }
    /// Sends SIG and waits for the process to end.
    void Stop(int sig) {
        if (pid_ <= 0) return;
        kill(pid_, sig);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The database's user must be able to reach its folder.
        fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        pgDir_ = dir_.path() / "pg";
        StartDatabase();
    }
    void TearDown() override {
        service_.Stop(SIGTERM);
        verifiers_.clear();
        PgScript("stop");
    }

    void StartDatabase() {
        const ov::test::RunResult r = PgScript("start");
        ASSERT_EQ(r.exitStatus, 0) << "the test's PostgreSQL did not start";
        ASSERT_FALSE(r.lines.empty());
        conninfo_ = r.lines.back();
    }
    ov::test::RunResult PgScript(const std::string& command) {
        return ov::test::RunCommand("'" + (kRepo / "tools/board/pg.sh").string() + "' " + command + " '" + pgDir_.string() +
                                    "' 2>>'" + (dir_.path() / "pg-script.log").string() + "'");
    }

    /// Starts the service with WORKERS verifier processes and waits until it listens.
    void StartService(int workers, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {ORVANTIS_SERVER_BINARY, "serve", "--db", conninfo_, "--port", "0",
                                         "--workers", std::to_string(workers), "--scratch", (dir_.path() / "scratch").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const fs::path out = dir_.path() / "serve.out";
        service_ = Child(args, out, dir_.path() / "serve.err");
        for (int i = 0; i < 300 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::ifstream in(out);
            std::string line;
            if (std::getline(in, line) && line.rfind("listening on ", 0) == 0) port_ = std::stoi(line.substr(line.rfind(':') + 1));
        }
        ASSERT_NE(port_, 0) << "the service did not start:\n" << Text(dir_.path() / "serve.err");
    }
    /// A verifier process of its own (the service's own are not to be killed one by one).
    Child& StartVerifier() {
        const std::string n = std::to_string(verifiers_.size());
        verifiers_.emplace_back(std::vector<std::string>{ORVANTIS_SERVER_BINARY, "verify", "--db", conninfo_, "--scratch",
                                                         (dir_.path() / "scratch").string()},
                                dir_.path() / ("verify" + n + ".out"), dir_.path() / ("verify" + n + ".err"));
        return verifiers_.back();
    }

    struct Reply {
        int status = 0;
        ov::JsonDocument body;
    };
    Reply Request(const std::string& method, const std::string& path, const std::string& body = {},
                  const std::string& player = kPlayerA) {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(10, 0);
        httplib::Headers headers;
        if (!player.empty()) headers.emplace("X-Orvantis-Player", player);
        httplib::Result r = method == "POST" ? client.Post(path.c_str(), headers, body, "application/json")
                                             : client.Get(path.c_str(), headers);
        Reply reply;
        if (!r) return reply;
        reply.status = r->status;
        reply.body = ov::JsonDocument::Parse(r->body);
        return reply;
    }

    /// The run that LEVEL's shipped trace flies, as the game submits it (id and name added).
    static std::string HonestRun(int level, const std::string& id) {
        static std::map<int, std::string> flown;
        if (!flown.count(level)) {
            ov::test::TempDir scratch;
            const ov::test::RunResult r = ov::test::RunCommand(
                "'" + std::string(ORVANTIS_SERVER_BINARY) + "' record " + std::to_string(level) + " '" +
                (kRepo / "tests/traces" / ("level" + std::to_string(level) + ".drive")).string() + "' --scratch '" +
                scratch.path().string() + "' 2>/dev/null");
            EXPECT_EQ(r.exitStatus, 0) << "level " << level << "'s trace did not fly to the door";
            flown[level] = r.lines.empty() ? "{}" : r.lines.back();
        }
        return WithIdAndName(flown[level], id, "Ada");
    }
    static std::string WithIdAndName(const std::string& run, const std::string& id, const std::string& name) {
        return "{\"id\":\"" + id + "\",\"name\":\"" + name + "\"," + run.substr(1);
    }
    /// TEXT with its member KEY set to VALUE (JSON text).
    static std::string With(const std::string& run, const std::string& key, const std::string& value) {
        const std::string tag = "\"" + key + "\":";
        const size_t at = run.find(tag);
        if (at == std::string::npos) return run;
        size_t end = at + tag.size();
        if (run[end] == '"') {
            end = run.find('"', end + 1) + 1;
        } else {
            while (end < run.size() && run[end] != ',' && run[end] != '}') ++end;
        }
        return run.substr(0, at + tag.size()) + value + run.substr(end);
    }
    static std::string Field(const std::string& run, const std::string& key) {
        const ov::JsonDocument doc = ov::JsonDocument::Parse(run);
        return doc.Root().Get(key.c_str()).Dump();
    }

    /// Waits until the caller's submission ID has a verdict; its state.
    ov::JsonDocument Verdict(const std::string& id, const std::string& player = kPlayerA, int seconds = 20) {
        for (int i = 0; i < seconds * 20; ++i) {
            Reply r = Request("GET", "/v1/runs/" + id + "/state", {}, player);
            if (r.status == 200 && r.body.Root().Get("state").AsString() != "pending") return std::move(r.body);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ov::JsonDocument::Parse("{\"state\":\"timeout\"}");
    }

    /// One number from the database.
    long long Count(const std::string& sql) {
        PgConnection db(conninfo_);
        return db.Exec(sql).Int(0, 0);
    }

    ov::test::TempDir dir_;
    fs::path pgDir_;
    std::string conninfo_;
    Child service_;
    std::vector<Child> verifiers_;
    int port_ = 0;
};

}  // namespace board::test
