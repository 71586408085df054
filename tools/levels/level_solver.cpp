// level_solver: finds an input trace that flies a level from the tap to start to its door, by a
// beam search over the deterministic headless game, and writes it as a driver script.
//
//   level_solver --level N [--out FILE] [--beam B] [--segment FRAMES] [--jobs J] [--seed S]
//                [--assets DIR] [--tries T]
//
// How it searches. Every state of the beam is a live process that holds the whole game (the
// engine, Box2D and all) frozen after some prefix of inputs; fork() copies it, so trying an input
// costs one segment of frames instead of a replay from the start. The coordinator (the first
// process) never runs the game after set-up; it asks each beam state to fork two children, one
// holding the thrust for the next segment and one releasing it; children report where the
// player is, whether it died and whether the level is finished, then wait for orders. The
// survivors are de-duplicated on a grid of position and vertical speed; the next beam takes the
// furthest section first, half the places by closeness to that section's checkpoint ring, half
// at random (seeded), and the rest exit. The first finished state ends the search; its chain of
// choices becomes the trace. The traces drive the same commands the solver ran (`load`, `tap`,
// `hold`, `release`, `frames`), so a replay in a fresh process is exact.
//
// Sound is switched off (an unknown SDL audio driver): the audio thread is the one thread the
// game has, and a forked copy of the program must not depend on it.
#include <semaphore.h>
#include <signal.h>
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
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/Gamemanager.h"
#include "platform/Application.h"
#include "platform/Driver.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Rigidbody2D.h"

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
};

struct Shared {
    sem_t done;  // one post per child report
    sem_t jobs;  // limits the children simulating at once
    Slot slots[kMaxSlots];
};

struct Options {
    int level = 1;
    std::string out;
    int beam = 48;
    int segment = 8;
    int jobs = 4;
    int tries = 3;
    unsigned seed = 1;
    int maxSeconds = 120;
    std::filesystem::path assets = ov::AppOptions::DefaultAssetsDir();
};

/// The trace's opening: load the level, let it settle, tap the screen centre to start.
std::vector<std::string> Opening(int level) {
    return {"load " + std::to_string(level), "frames 30", "tap 640 360"};
}
/// After the door: time for the finish animation and the level complete screen.
constexpr const char* kClosing = "frames 240";

Shared* g_shared = nullptr;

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
        while (sem_wait(&me.go) != 0) {
        }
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
                while (sem_wait(&g_shared->jobs) != 0) {
                }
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
    Coordinator(const Options& o, int rootSlot) : o_(o), rng_(o.seed) {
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
            for (const Candidate& c : children) {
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
        if (static_cast<int>(unique.size()) <= o_.beam) return unique;

        // Furthest section first; within it, half by closeness to the ring, half at random.
        std::stable_sort(unique.begin(), unique.end(), [](const Candidate& a, const Candidate& b) {
            return g_shared->slots[a.slot].section > g_shared->slots[b.slot].section;
        });
        std::vector<Candidate> chosen, rest;
        const int top = g_shared->slots[unique.front().slot].section;
        std::vector<Candidate> lead, behind;
        for (const Candidate& c : unique) (g_shared->slots[c.slot].section == top ? lead : behind).push_back(c);
        auto closeness = [](const Candidate& c) {
            const Slot& s = g_shared->slots[c.slot];
            const float dx = std::max(0.0f, s.ringX - s.x);
            // Height matters more as the ring comes near.
            return std::fabs(s.ringY - s.y) / (1.0f + 0.25f * dx);
        };
        std::sort(lead.begin(), lead.end(),
                  [&](const Candidate& a, const Candidate& b) { return closeness(a) < closeness(b); });
        const size_t greedy = std::min(lead.size(), static_cast<size_t>(o_.beam / 2));
        chosen.assign(lead.begin(), lead.begin() + greedy);
        rest.assign(lead.begin() + greedy, lead.end());
        std::shuffle(rest.begin(), rest.end(), rng_);
        rest.insert(rest.end(), behind.begin(), behind.end());
        size_t i = 0;
        for (; i < rest.size() && static_cast<int>(chosen.size()) < o_.beam; ++i) chosen.push_back(rest[i]);
        for (; i < rest.size(); ++i) Release(rest[i].slot);
        return chosen;
    }

    const Options& o_;
    std::mt19937 rng_;
    std::vector<int> free_;
    std::vector<int> leaving_;
    std::vector<Candidate> beam_;
    std::vector<Node> nodes_;
};

std::string TraceText(const Options& o, const std::vector<bool>& plan, int finishFrame) {
    std::string t = "# Level " + std::to_string(o.level) +
                    ": flies from the tap to start to the door. Written by tools/levels/level_solver (beam " +
                    std::to_string(o.beam) + ", segments of " + std::to_string(o.segment) +
                    " frames, seed " + std::to_string(o.seed) + "); the door is reached at frame " +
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
        else if (a == "--seed" && (v = next())) o.seed = static_cast<unsigned>(std::atoi(v));
        else if (a == "--max-seconds" && (v = next())) o.maxSeconds = std::atoi(v);
        else if (a == "--assets" && (v = next())) o.assets = v;
        else {
            std::fprintf(stderr,
                         "usage: level_solver --level N [--out FILE] [--beam B] [--segment FRAMES] [--jobs J]\n"
                         "                    [--seed S] [--tries T] [--max-seconds S] [--assets DIR]\n");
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

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) return 2;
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
            // Children report through shared memory; nobody waits for them.
            signal(SIGCHLD, SIG_IGN);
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
        std::fprintf(stderr, "level_solver: level %d not solved with beam %d, seed %u\n", o.level, tryOptions.beam,
                     tryOptions.seed);
        tryOptions.beam = std::min(tryOptions.beam * 2, kMaxSlots / 3 - 1);
        tryOptions.seed += 1;
    }
    return 1;
}
