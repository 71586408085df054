// level_solver: finds an input trace that flies a level from the tap to start to its door, by a
// beam search over the deterministic headless game, and writes it as a driver script.
//
//   level_solver --level N [--out FILE] [--beam B] [--segment FRAMES] [--jobs J] [--tries T]
//                [--max-seconds S] [--assets DIR]
//   level_solver --replay TRACE      where the player is along a trace, and what ended its run
//
// How it searches. Every state of the beam is a live process that holds the whole game (the
// engine, Box2D and all) frozen after some prefix of inputs; fork() copies it, so trying an input
// costs one segment of frames instead of a replay from the start. The coordinator (the first
// process) never runs the game after set-up; it asks each beam state to fork two children, one
// holding the thrust for the next segment and one releasing it; children report where the
// player is, whether it died and whether the level is finished, then wait for orders. The
// survivors are de-duplicated on a grid of position and vertical speed; the next beam takes the
// furthest section first, near its checkpoint ring half the places by closeness to the ring's
// height, the rest spread evenly over height and vertical speed; the others exit. The first finished state ends the search; its chain of
// choices becomes the trace. The traces drive the same commands the solver ran (`load`, `tap`,
// `hold`, `release`, `frames`), so a replay in a fresh process is exact.
//
// Sound is switched off (an unknown SDL audio driver): the audio thread is the one thread the
// game has, and a forked copy of the program must not depend on it.
#include <semaphore.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/Gamemanager.h"
#include "app/Application.h"
#include "app/Driver.h"
#include "app/Engine.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TypeRegistry.h"
#include "physics/Rigidbody2D.h"

namespace {

constexpr int kMaxSlots = 1024;

enum Command : int { kNone = 0, kExpand = 1, kExit = 2 };
enum Status : int { kAlive = 0, kDead = 1, kFinished = 2, kBroken = 3 };

/// One live process of the search and what it last reported.
struct Slot {
    sem_t go;
    int exited;  // set by a process leaving the slot; the slot is reused only after it
    int cmd;
    int targetRelease;  // slot of the child that releases for the next segment
    int targetHold;     // slot of the child that holds
    int status;
    int section;
    int frame;
    float x, y, vx, vy;
    float ringX, ringY;  // the current section's checkpoint, world units
    char killer[96];     // path of the obstacle that ended the run, for the report
};

struct Shared {
    sem_t done;  // one post per child report
    sem_t jobs;  // limits the children simulating at once
    Slot slots[kMaxSlots];
};

struct Options {
    int level = 1;
    std::string out;
    int beam = 64;
    int segment = 8;
    int jobs = 8;
    int tries = 3;
    int maxSeconds = 120;
    std::filesystem::path assets = ov::AppOptions::DefaultAssetsDir();
    /// Instead of searching: play this trace and print where the player is as it goes.
    std::string replay;
};

/// The trace's opening: let the game start up (its first update shows the home screen), load
/// the level, let it settle, tap the screen centre to start.
std::vector<std::string> Opening(int level) {
    return {"frames 10", "load " + std::to_string(level), "frames 30", "tap 640 360"};
}
/// After the door: time for the finish animation and the level complete screen.
constexpr const char* kClosing = "frames 240";

Shared* g_shared = nullptr;
pid_t g_coordinator = 0;

/// Waits for a post; a state whose coordinator is gone (killed, crashed) leaves instead.
void WaitOrLeave(sem_t* sem) {
    for (;;) {
        timespec until{};
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_sec += 1;
        if (sem_timedwait(sem, &until) == 0) return;
        if (kill(g_coordinator, 0) != 0) _exit(3);
    }
}

std::string FieldText(ov::GameObject* go, const char* type, const char* field) {
    if (!go) return {};
    ov::Component* c = go->GetComponentByTypeName(type);
    const ov::TypeInfo* info = ov::TypeRegistry::Instance().Find(type);
    if (!c || !info) return {};
    const ov::FieldInfo* f = info->FindField(field);
    return f ? f->write(*c) : std::string();
}

/// Reads the game into SLOT's report.
void Observe(Slot& s) {
    Gamemanager* gm = Gamemanager::Instance();
    ov::GameObject* level = gm ? gm->levelGo.Get() : nullptr;
    ov::GameObject* player = gm ? gm->playerGo.Get() : nullptr;
    ov::Rigidbody2D* rb = player ? player->GetComponent<ov::Rigidbody2D>() : nullptr;
    if (!gm || !level || !player || !rb) {
        s.status = kBroken;
        return;
    }
    s.section = std::atoi(FieldText(level, "LevelController", "curSectionId").c_str());
    const ov::Vec3 p = player->Position();
    s.x = p.x;
    s.y = p.y;
    const ov::Vec2 v = rb->velocity();
    s.vx = v.x;
    s.vy = v.y;
    s.ringX = s.x;
    s.ringY = s.y;
    if (ov::GameObject* sec = level->FindChild("Section" + std::to_string(s.section))) {
        for (const auto& child : sec->Children()) {
            if (!child->GetComponentByTypeName("CheckPoint")) continue;
            const ov::Vec3 r = child->Position();
            s.ringX = r.x;
            s.ringY = r.y;
        }
    }
    if (gm->gameStart) {
        s.status = kAlive;
    } else {
        // The run is over: static means the door took the player, dynamic means a crash.
        s.status = rb->bodyType == ov::RigidbodyType2D::Static ? kFinished : kDead;
        s.killer[0] = 0;
        if (s.status == kDead) {
            std::vector<ov::Component*> all;
            level->GetComponentsInChildren<ov::Component>(all);
            for (ov::Component* c : all) {
                if (std::string(c->TypeName()) != "Obstacle" || FieldText(&c->gameObject(), "Obstacle", "isGameOver") != "true")
                    continue;
                std::snprintf(s.killer, sizeof s.killer, "%s", c->gameObject().Path().c_str());
                break;
            }
        }
    }
}

/// Runs one segment with the thrust held or released; stops early when the run ends.
void RunSegment(ov::Application& app, bool hold, int frames, Slot& s) {
    app.driver().Execute(hold ? "hold" : "release");
    for (int i = 0; i < frames; ++i) {
        app.driver().Execute("frames 1");
        Observe(s);
        if (s.status != kAlive) break;
    }
    s.frame = static_cast<int>(app.engine().time().frameCount);
}

[[noreturn]] void StateLoop(ov::Application& app, int slot, int segment) {
    for (;;) {
        Slot& me = g_shared->slots[slot];
        WaitOrLeave(&me.go);
        if (me.cmd == kExit) {
            __atomic_store_n(&me.exited, 1, __ATOMIC_SEQ_CST);
            _exit(0);
        }
        if (me.cmd != kExpand) continue;
        const int targets[2] = {me.targetRelease, me.targetHold};
        for (int k = 0; k < 2; ++k) {
            const pid_t pid = fork();
            if (pid < 0) {
                Slot& t = g_shared->slots[targets[k]];
                t.status = kBroken;
                sem_post(&g_shared->done);
                continue;
            }
            if (pid == 0) {
                slot = targets[k];
                Slot& t = g_shared->slots[slot];
                WaitOrLeave(&g_shared->jobs);
                RunSegment(app, k == 1, segment, t);
                sem_post(&g_shared->jobs);
                sem_post(&g_shared->done);
                break;  // the child goes on waiting in its own slot
            }
        }
    }
}

struct Node {
    int parent;  // index into the node list, -1 for the start
    bool hold;
};

struct Candidate {
    int slot;
    int node;
};

class Coordinator {
public:
    Coordinator(const Options& o, int rootSlot) : o_(o) {
        for (int i = kMaxSlots - 1; i >= 0; --i)
            if (i != rootSlot) free_.push_back(i);
        beam_.push_back({rootSlot, -1});
    }

    /// The plan found (one hold flag per segment), or empty when the beam died out.
    std::vector<bool> Search(int& finishFrame) {
        const int maxDepth = o_.maxSeconds * 120 / o_.segment;
        int lastSection = 1;
        for (int depth = 0; depth < maxDepth && !beam_.empty(); ++depth) {
            // Two children for every beam state.
            std::vector<Candidate> children;
            for (const Candidate& c : beam_) {
                Slot& s = g_shared->slots[c.slot];
                const int a = TakeSlot(), b = TakeSlot();
                g_shared->slots[a].status = kBroken;
                g_shared->slots[b].status = kBroken;
                s.targetRelease = a;
                s.targetHold = b;
                s.cmd = kExpand;
                nodes_.push_back({c.node, false});
                children.push_back({a, static_cast<int>(nodes_.size()) - 1});
                nodes_.push_back({c.node, true});
                children.push_back({b, static_cast<int>(nodes_.size()) - 1});
                sem_post(&s.go);
            }
            for (size_t i = 0; i < children.size(); ++i)
                while (sem_wait(&g_shared->done) != 0) {
                }
            // The parents are spent.
            for (const Candidate& c : beam_) Release(c.slot);
            beam_.clear();

            std::vector<Candidate> alive;
            std::map<std::string, int> killers;
            float furthest = -1e9f;
            for (const Candidate& c : children) {
                const Slot& k = g_shared->slots[c.slot];
                if (k.status == kDead) {
                    ++killers[k.killer[0] ? k.killer : "(unknown)"];
                    furthest = std::max(furthest, k.x);
                }
                const Slot& s = g_shared->slots[c.slot];
                if (s.status == kFinished) {
                    finishFrame = s.frame;
                    std::vector<bool> plan = PlanOf(c.node);
                    for (const Candidate& other : children) Release(other.slot);
                    return plan;
                }
                if (s.status == kAlive) {
                    alive.push_back(c);
                } else {
                    Release(c.slot);
                }
            }
            beam_ = Select(alive);
            if (beam_.empty()) {
                std::fprintf(stderr, "level_solver: every state crashed at %.2f s (furthest x %.1f):\n",
                             (depth + 1) * o_.segment / 120.0, furthest);
                for (const auto& [path, count] : killers) std::fprintf(stderr, "  %3d  %s\n", count, path.c_str());
            }
            int best = 0;
            for (const Candidate& c : beam_) best = std::max(best, g_shared->slots[c.slot].section);
            if (best != lastSection) {
                std::fprintf(stderr, "level_solver: section %d reached at %.2f s (%zu alive)\n", best,
                             depth * o_.segment / 120.0, alive.size());
                lastSection = best;
            }
        }
        return {};
    }

    void ExitAll() {
        for (const Candidate& c : beam_) Release(c.slot);
        beam_.clear();
    }

private:
    int TakeSlot() {
        while (free_.empty()) {
            // A slot is free again once its old process has taken the order to leave.
            for (size_t i = 0; i < leaving_.size();) {
                if (__atomic_load_n(&g_shared->slots[leaving_[i]].exited, __ATOMIC_SEQ_CST)) {
                    free_.push_back(leaving_[i]);
                    leaving_[i] = leaving_.back();
                    leaving_.pop_back();
                } else {
                    ++i;
                }
            }
            if (free_.empty()) usleep(50);
        }
        const int s = free_.back();
        free_.pop_back();
        Slot& slot = g_shared->slots[s];
        slot.exited = 0;
        slot.cmd = kNone;
        return s;
    }
    void Release(int slot) {
        Slot& s = g_shared->slots[slot];
        s.cmd = kExit;
        sem_post(&s.go);
        leaving_.push_back(slot);
    }

    std::vector<bool> PlanOf(int node) const {
        std::vector<bool> plan;
        for (int n = node; n >= 0; n = nodes_[n].parent) plan.push_back(nodes_[n].hold);
        std::reverse(plan.begin(), plan.end());
        return plan;
    }

    std::vector<Candidate> Select(const std::vector<Candidate>& alive) {
        // One state per cell of (section, x, y, vertical speed).
        std::map<std::tuple<int, int, int, int>, Candidate> cells;
        for (const Candidate& c : alive) {
            const Slot& s = g_shared->slots[c.slot];
            const auto key = std::make_tuple(s.section, static_cast<int>(std::floor(s.x / 0.25f)),
                                             static_cast<int>(std::floor(s.y / 0.2f)),
                                             static_cast<int>(std::floor(s.vy / 0.75f)));
            if (!cells.emplace(key, c).second) Release(c.slot);
        }
        std::vector<Candidate> unique;
        for (auto& [key, c] : cells) unique.push_back(c);

        // Furthest section first. Near its ring, half the places go to the states closest to the
        // ring's height; the rest are spread evenly over height and vertical speed, so the beam
        // keeps every way round the next obstacle open.
        const int top = [&] {
            int t = 0;
            for (const Candidate& c : unique) t = std::max(t, g_shared->slots[c.slot].section);
            return t;
        }();
        std::vector<Candidate> lead, chosen, rest;
        for (const Candidate& c : unique) {
            if (g_shared->slots[c.slot].section == top) {
                lead.push_back(c);
            } else {
                Release(c.slot);
            }
        }
        if (static_cast<int>(lead.size()) <= o_.beam) return lead;
        auto slot = [](const Candidate& c) -> const Slot& { return g_shared->slots[c.slot]; };
        std::vector<Candidate> near;
        for (const Candidate& c : lead) (slot(c).ringX - slot(c).x < 6.0f ? near : rest).push_back(c);
        std::sort(near.begin(), near.end(), [&](const Candidate& a, const Candidate& b) {
            return std::fabs(slot(a).ringY - slot(a).y) < std::fabs(slot(b).ringY - slot(b).y);
        });
        const size_t greedy = std::min(near.size(), static_cast<size_t>(o_.beam / 2));
        chosen.assign(near.begin(), near.begin() + greedy);
        rest.insert(rest.end(), near.begin() + greedy, near.end());
        std::sort(rest.begin(), rest.end(), [&](const Candidate& a, const Candidate& b) {
            return std::make_pair(slot(a).y, slot(a).vy) < std::make_pair(slot(b).y, slot(b).vy);
        });
        const size_t need = static_cast<size_t>(o_.beam) - chosen.size();
        std::vector<bool> keep(rest.size(), false);
        for (size_t i = 0; i < need && i < rest.size(); ++i) keep[i * rest.size() / need] = true;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (keep[i]) {
                chosen.push_back(rest[i]);
            } else {
                Release(rest[i].slot);
            }
        }
        return chosen;
    }

    const Options& o_;
    std::vector<int> free_;
    std::vector<int> leaving_;
    std::vector<Candidate> beam_;
    std::vector<Node> nodes_;
};

std::string TraceText(const Options& o, const std::vector<bool>& plan, int finishFrame) {
    std::string t = "# Level " + std::to_string(o.level) +
                    ": flies from the tap to start to the door. Written by tools/levels/level_solver (beam " +
                    std::to_string(o.beam) + ", segments of " + std::to_string(o.segment) +
                    " frames); the door is reached at frame " +
                    std::to_string(finishFrame) + ".\n# Re-record it whenever the level or the player's tuning changes.\n";
    for (const std::string& line : Opening(o.level)) t += line + "\n";
    size_t i = 0;
    while (i < plan.size()) {
        size_t j = i;
        while (j < plan.size() && plan[j] == plan[i]) ++j;
        t += std::string(plan[i] ? "hold" : "release") + "\nframes " + std::to_string((j - i) * o.segment) + "\n";
        i = j;
    }
    t += "release\n";
    t += std::string(kClosing) + "\n";
    return t;
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--level" && (v = next())) o.level = std::atoi(v);
        else if (a == "--out" && (v = next())) o.out = v;
        else if (a == "--beam" && (v = next())) o.beam = std::atoi(v);
        else if (a == "--segment" && (v = next())) o.segment = std::atoi(v);
        else if (a == "--jobs" && (v = next())) o.jobs = std::atoi(v);
        else if (a == "--tries" && (v = next())) o.tries = std::atoi(v);
        else if (a == "--max-seconds" && (v = next())) o.maxSeconds = std::atoi(v);
        else if (a == "--assets" && (v = next())) o.assets = v;
        else if (a == "--replay" && (v = next())) o.replay = v;
        else {
            std::fprintf(stderr,
                         "usage: level_solver --level N [--out FILE] [--beam B] [--segment FRAMES] [--jobs J]\n"
                         "                    [--tries T] [--max-seconds S] [--assets DIR]\n"
                         "       level_solver --replay TRACE   (where the player is, every 0.1 s, and what ended the run)\n");
            return false;
        }
    }
    return o.level >= 1 && o.beam >= 2 && o.beam * 3 < kMaxSlots && o.segment >= 1 && o.jobs >= 1;
}

/// One search from a fresh game; the trace text, or empty.
std::string SolveOnce(const Options& o) {
    char tmpl[] = "/tmp/level_solver_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) return {};
    ov::AppOptions app;
    app.headless = true;
    app.dataDir = dir;
    app.assetsDir = o.assets;
    std::string trace;
    ov::Application::AddStartupHook([&](ov::Application& a) {
        for (const std::string& line : Opening(o.level)) {
            const std::string answer = a.driver().Execute(line);
            if (answer.find("\"ok\":true") == std::string::npos) {
                std::fprintf(stderr, "level_solver: \"%s\" answered %s\n", line.c_str(), answer.c_str());
                a.engine().Quit();
                return;
            }
        }
        Gamemanager* gm = Gamemanager::Instance();
        if (!gm || !gm->gameStart) {
            std::fprintf(stderr, "level_solver: the tap did not start the run\n");
            a.engine().Quit();
            return;
        }
        void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED) {
            a.engine().Quit();
            return;
        }
        g_shared = static_cast<Shared*>(mem);
        sem_init(&g_shared->done, 1, 0);
        sem_init(&g_shared->jobs, 1, static_cast<unsigned>(o.jobs));
        for (Slot& s : g_shared->slots) sem_init(&s.go, 1, 0);
        // The engine's SDL turns termination signals into quit events; a search must stop at once.
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        g_coordinator = getpid();
        std::fflush(nullptr);
        const pid_t root = fork();
        if (root == 0) StateLoop(a, 0, o.segment);
        Coordinator c(o, 0);
        int finishFrame = 0;
        const std::vector<bool> plan = c.Search(finishFrame);
        c.ExitAll();
        if (!plan.empty()) trace = TraceText(o, plan, finishFrame);
        // Children exit on their own orders; give them a moment, then clear up.
        usleep(200000);
        munmap(mem, sizeof(Shared));
        a.engine().Quit();
    });
    ov::Application application(app);
    application.Run();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return trace;
}

/// Plays a trace frame by frame, printing the player's state every 12 frames; 0 when it reaches
/// the door.
int Replay(const Options& o) {
    std::ifstream in(o.replay);
    if (!in) {
        std::fprintf(stderr, "level_solver: cannot read %s\n", o.replay.c_str());
        return 2;
    }
    char tmpl[] = "/tmp/level_solver_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) return 2;
    ov::AppOptions app;
    app.headless = true;
    app.dataDir = dir;
    app.assetsDir = o.assets;
    int result = 1;
    ov::Application::AddStartupHook([&](ov::Application& a) {
        bool started = false;
        Slot s{};
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("frames ", 0) != 0 || !started) {
                a.driver().Execute(line);
                if (line.rfind("tap", 0) == 0) started = true;
                continue;
            }
            const int n = std::atoi(line.c_str() + 7);
            for (int i = 0; i < n; ++i) {
                a.driver().Execute("frames 1");
                Observe(s);
                const uint64_t frame = a.engine().time().frameCount;
                if (frame % 12 == 0 || s.status != kAlive)
                    std::printf("frame %5llu  section %d  x %7.2f  y %6.2f  vx %5.2f  vy %6.2f\n",
                                static_cast<unsigned long long>(frame), s.section, s.x, s.y, s.vx, s.vy);
                if (s.status == kFinished) {
                    std::printf("reached the door\n");
                    result = 0;
                    a.engine().Quit();
                    return;
                }
                if (s.status != kAlive) {
                    std::printf("crashed into %s\n", s.killer[0] ? s.killer : "(unknown)");
                    a.engine().Quit();
                    return;
                }
            }
        }
        a.engine().Quit();
    });
    ov::Application application(app);
    application.Run();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) return 2;
    if (!o.replay.empty()) {
        setenv("SDL_AUDIODRIVER", "ov-solver-silent", 1);
        ov::Log::SetQuiet(true);
        return Replay(o);
    }
    // No sound: see the note at the top.
    setenv("SDL_AUDIODRIVER", "ov-solver-silent", 1);
    ov::Log::SetQuiet(true);
    Options tryOptions = o;
    for (int t = 0; t < o.tries; ++t) {
        // Each try runs in a process of its own: a fresh game, and nothing left behind.
        char file[] = "/tmp/level_solver_trace_XXXXXX";
        const int fd = mkstemp(file);
        if (fd < 0) return 1;
        close(fd);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // Children report through shared memory; nobody waits for them. Orphaned states
            // come back to this process, which lets the kernel reap them at once.
            signal(SIGCHLD, SIG_IGN);
            prctl(PR_SET_CHILD_SUBREAPER, 1);
            const std::string trace = SolveOnce(tryOptions);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << trace;
            std::fflush(nullptr);
            _exit(trace.empty() ? 1 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(file, std::ios::binary);
        const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(file);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !trace.empty()) {
            if (o.out.empty()) {
                std::fputs(trace.c_str(), stdout);
            } else {
                std::ofstream(o.out, std::ios::binary | std::ios::trunc) << trace;
                std::fprintf(stderr, "level_solver: wrote %s\n", o.out.c_str());
            }
            return 0;
        }
        std::fprintf(stderr, "level_solver: level %d not solved with beam %d\n", o.level, tryOptions.beam);
        tryOptions.beam = std::min(tryOptions.beam * 2, kMaxSlots / 3 - 1);
    }
    return 1;
}
