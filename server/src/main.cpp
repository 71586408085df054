// The leaderboard service: the HTTP API and its verifier workers (docs/leaderboards.md).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "core/GameVersion.h"
#include "HttpApi.h"
#include "LevelCatalog.h"
#include "PgConnection.h"
#include "Replayer.h"
#include "Schema.h"
#include "ServerOptions.h"
#include "Verifier.h"
#include "app/Application.h"
#include "engine/Driver.h"
#include "core/BuffManager.h"
#include "core/Gamemanager.h"
#include "core/LevelContent.h"
#include "core/PlayerController.h"
#include "editor/EditorSession.h"
#include "editor/MadeLevelCode.h"
#include "screens/UILevelMain.h"
#include "screens/UIManager.h"

// Handed to posix_spawn so that the workers get this process's environment.
extern char** environ;

namespace {

using board::ServerOptions;

// Set by the thread that waits for a signal and polled by the loops of this process. Each worker
// process has its own copy.
std::atomic<bool> gStop{false};

/// Blocks SIGINT and SIGTERM in every thread; WaitForStop takes them.
void BlockStopSignals(sigset_t& set) {
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // New threads inherit the mask, so this must run before any thread is started. A blocked
    // signal stays pending until sigwait takes it, so one that comes early is not lost.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// Tries about ten times a second: 10 seconds means up to 100 attempts with 100 ms after each
// failure, plus the time the attempts themselves take.
bool ConnectWithRetry(board::PgConnection& db, int seconds) {
    for (int i = 0; i < seconds * 10 && !gStop; ++i) {
        if (db.Ensure()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return db.Connected();
}

int Verify(const ServerOptions& o) {
    sigset_t set;
    BlockStopSignals(set);
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&set, &sig);
        gStop = true;
    });
    // The thread uses set by reference. That holds because Run returns only once gStop is true,
    // and the thread sets it after its last use of set.
    waiter.detach();
    board::LevelCatalog levels(o.assets);
    // The pid gives each worker a directory of its own, since several run side by side with the
    // same scratch option.
    const std::filesystem::path scratch = o.scratch / ("worker-" + std::to_string(getpid()));
    board::Replayer replayer(o.assets, scratch);
    // The session's name lets an operator (and the tests) see which connections are verifiers.
    board::PgConnection db(o.db + " application_name=orvantis-verifier");
    board::Verifier verifier(db, levels, replayer);
    std::cerr << "verifier " << getpid() << ": " << levels.Size() << " levels\n";
    verifier.Run(gStop);
    std::error_code ec;
    // The error_code form does not throw, so a failed cleanup does not change the exit status.
    std::filesystem::remove_all(scratch, ec);
    return 0;
}

/// Keeps COUNT verifier processes running beside the API until the service stops.
class Workers {
public:
    Workers(const ServerOptions& o, int count) : options_(o), count_(count) {}

    // The workers are spawned before the supervisor starts, because Supervise returns as soon as
    // it finds pids_ empty. With a count of 0 it ends at once.
    void Start() {
        for (int i = 0; i < count_; ++i) Spawn();
        supervisor_ = std::thread([this] { Supervise(); });
    }
    // gStop must be true before this is called, or Supervise would replace the workers that end
    // here. The lock is released before the join, since the supervisor needs the mutex to take
    // ended workers off the list.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (pid_t pid : pids_) kill(pid, SIGTERM);
        }
        if (supervisor_.joinable()) supervisor_.join();
    }

private:
    void Spawn() {
        // Runs this same executable in its verify mode, whatever path it was started from.
        std::vector<std::string> args = {"/proc/self/exe", "verify", "--db", options_.db, "--assets", options_.assets.string(),
                                          "--scratch", options_.scratch.string()};
        // argv holds pointers into the strings of args, so args must not change until posix_spawn
        // has returned. The null pointer marks the end of the list.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            pids_.push_back(pid);
        } else {
            std::cerr << "serve: a verifier could not be started\n";
        }
    }
    void Supervise() {
        while (true) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (pids_.empty()) return;
            }
            int status = 0;
            // Blocks until any child ends, without holding the mutex, so Stop can still signal the
            // others. It reaps every child of the process, so other code here cannot wait for a
            // child of its own.
            const pid_t pid = waitpid(-1, &status, 0);
            if (pid < 0) return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The system may give a reaped pid to another process, so it has to leave the list
                // that Stop signals.
                std::erase(pids_, pid);
            }
            // While stopping, ended workers are not replaced; the loop goes on reaping until the
            // list is empty.
            if (gStop) continue;
            // Its job, if it held one, went back to the queue when its connection closed.
            std::cerr << "serve: verifier " << pid << " ended; starting another\n";
            // The pause holds restarts to about five a second when workers end as soon as they
            // start.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Spawn();
        }
    }

    ServerOptions options_;
    int count_;
    // Guards pids_, which both the thread that calls Start and Stop and the supervisor use.
    std::mutex mutex_;
    std::vector<pid_t> pids_;
    std::thread supervisor_;
};

// Each step needs the one before: the schema needs the connection, the workers need the tables,
// and the port is bound before any worker is spawned, so a failed bind leaves no processes behind.
int Serve(const ServerOptions& o) {
    sigset_t set;
    BlockStopSignals(set);
    board::PgConnection db(o.db);
    if (!ConnectWithRetry(db, 10)) {
        std::cerr << "serve: the database cannot be reached\n";
        return 1;
    }
    try {
        for (const std::string& applied : board::Schema::Apply(db, o.schema)) std::cerr << "serve: schema " << applied << " applied\n";
    } catch (const std::exception& e) {
        std::cerr << "serve: the schema could not be applied: " << e.what() << "\n";
        return 1;
    }
    board::LevelCatalog levels(o.assets);
    board::HttpApi api(o.db, levels, o.limits);
    const int port = api.Bind(o.host, o.port);
    if (port < 0) {
        std::cerr << "serve: cannot listen on " << o.host << ":" << o.port << "\n";
        return 1;
    }
    Workers workers(o, o.workers);
    workers.Start();
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&set, &sig);
        // Set before api.Stop(), which lets Serve go on to workers.Stop(); by then the supervisor
        // must see that the service is ending.
        gStop = true;
        api.Stop();
    });
    // Prints the port Bind returned rather than the one asked for, and flushes so that a program
    // reading the output sees it at once.
    std::cout << "listening on " << o.host << ":" << port << std::endl;
    std::cerr << "serve: " << levels.Size() << " levels, game version " << GameVersion::kText << ", " << o.workers
              << " verifier(s)\n";
    api.Serve();
    workers.Stop();
    waiter.join();
    return 0;
}

// Escapes quotes and backslashes only: a"b becomes "a\"b". Control characters pass through
// unchanged, so callers must give text without them.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

/// Plays a driver trace (tests/traces/levelN.drive) as a player would and prints the run as the
/// game would submit it, without its id and name: the honest runs of the tests and load test.
int Record(const ServerOptions& o) {
    if (o.rest.size() != 2) {
        std::cerr << "record takes LEVEL FILE.drive\n";
        return 2;
    }
    // "made": the script builds a level with the editor's commands and flies it, and what is
    // printed is the request that publishes it.
    const bool made = o.rest[0] == "made";
    const int level = made ? 0 : std::stoi(o.rest[0]);
    std::ifstream in(o.rest[1]);
    if (!in) {
        std::cerr << "record: cannot read " << o.rest[1] << "\n";
        return 2;
    }
    const std::filesystem::path data = o.scratch / ("record-" + std::to_string(getpid()));
    std::error_code ec;
    // Clears what an earlier process with the same pid may have left, so the game starts without
    // old data.
    std::filesystem::remove_all(data, ec);
    ov::AppOptions app;
    app.headless = true;
    app.dataDir = data;
    app.assetsDir = o.assets;
    app.region = "USA";
    int ticks = 0;
    bool shield = false;
    RunTrace trace;
    std::string code;
    {
        ov::Application game(app);
        game.Start();
        for (std::string line; std::getline(in, line);) {
            if (line == "quit") break;
            // Matches lines that begin with "load ". The shield is added before the line is
            // executed, so it is there when the level loads.
            if (o.shield && line.rfind("load ", 0) == 0)
                if (Gamemanager* gm = Gamemanager::Instance()) {
                    gm->currentLevel = level;
                    if (BuffManager* buff = gm->BuffManagerComp.Get()) buff->AddDefenseBuffCount(1);
                }
            game.driver().Execute(line);
        }
        Gamemanager* gm = Gamemanager::Instance();
        if (!gm || gm->lastRunPercent != 100 || !gm->playerController) {
            std::cerr << "record: the trace did not reach the door\n";
            return 1;
        }
        // The results are copied out inside this block, because the game is destroyed at its end.
        trace.steps = gm->playerController->ThrustSteps();
        if (UIManager* ui = gm->UIManagerComp.Get())
            if (UILevelMain* hud = ui->GetUILevelMainComp()) ticks = hud->GetTimerCount();
        if (BuffManager* buff = gm->BuffManagerComp.Get()) shield = buff->UsingDefenseBuff;
        if (made) code = MadeLevelCode::Encode(EditorSession::Current().editor.Level());
    }
    std::filesystem::remove_all(data, ec);
    if (made) {
        std::cout << "{\"code\":" << Quote(code) << ",\"ticks\":" << ticks << ",\"version\":" << Quote(GameVersion::kText)
                  << ",\"trace\":" << Quote(trace.Encode()) << "}" << std::endl;
        return 0;
    }
    const std::optional<LevelContent> content = LevelContent::Read(o.assets, level);
    std::cout << "{\"level\":" << level << ",\"ticks\":" << ticks << ",\"shield\":" << (shield ? "true" : "false")
              << ",\"version\":" << Quote(GameVersion::kText) << ",\"levelHash\":" << Quote(content ? content->hash : "")
              << ",\"trace\":" << Quote(trace.Encode()) << "}" << std::endl;
    return 0;
}

int Replay(const ServerOptions& o) {
    if (o.rest.size() != 2) {
        std::cerr << "replay takes LEVEL TRACE\n";
        return 2;
    }
    const int level = std::stoi(o.rest[0]);
    std::string why;
    // No level content is read here, so a fixed limit of 1,048,576 steps stands in for the level's
    // own.
    const std::optional<RunTrace> trace = RunTrace::Decode(o.rest[1], 1 << 20, &why);
    if (!trace) {
        std::cerr << "replay: " << why << "\n";
        return 2;
    }
    board::Replayer replayer(o.assets, o.scratch / ("replay-" + std::to_string(getpid())));
    // The clock starts after the Replayer is built, so the time printed is that of the flight
    // alone.
    const auto start = std::chrono::steady_clock::now();
    const board::ReplayResult r = replayer.Fly(level, o.shield, *trace);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cout << "{\"reachedDoor\":" << (r.reachedDoor ? "true" : "false") << ",\"ticks\":" << r.ticks
              << ",\"shieldUsed\":" << (r.shieldUsed ? "true" : "false") << ",\"steps\":" << r.stepsFlown
              << ",\"milliseconds\":" << ms << "}" << std::endl;
    return 0;
}

}  // namespace

// Exit status 2 means the arguments could not be used. Any mode other than the three compared
// below goes to Replay.
int main(int argc, char** argv) {
    const ServerOptions o = ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!o.error.empty()) {
        std::cerr << "orvantis_server: " << o.error << "\n" << ServerOptions::Usage();
        return 2;
    }
    if (o.mode == "serve") return Serve(o);
    if (o.mode == "verify") return Verify(o);
    if (o.mode == "record") return Record(o);
    return Replay(o);
}
