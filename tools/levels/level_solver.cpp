// level_solver: finds an input trace that flies a level from the tap to start to its door, by a
// beam search over the deterministic headless game, writes it as a driver script, and measures it.
//
//   level_solver --level N [--out FILE] [--beam B] [--segment FRAMES] [--jobs J] [--tries T]
//                [--max-seconds S] [--min-window F] [--assets DIR] [--preamble FILE]
//   level_solver --measure TRACE     the trace's figures: sections, length, clearance, window
//   level_solver --replay TRACE      where the player is along a trace, and what ended its run
//
// How it searches. Every state of the beam is a live process that holds the whole game (the
// engine, Box2D and all) frozen after some prefix of inputs; fork() copies it, so trying an input
// costs one segment of frames instead of a replay from the start. The coordinator (the first
// process) never runs the game after set-up; it asks each beam state to expand: the state forks
// one child that releases the thrust for the next segment and goes on itself holding it, so
// every expansion costs one fork. Both report where the player is, how close it came to any
// obstacle, whether it died and whether the level is finished, then wait for orders. The
// survivors are de-duplicated on a grid of position and vertical speed; states that scraped past
// an obstacle give way to ones with room while there are enough of those; the next beam takes
// the furthest section first, near its checkpoint ring half the places by closeness to the
// ring's height, the rest spread evenly over height and vertical speed; the others exit. The
// first finished state ends the search; its chain of choices becomes the trace. The traces
// drive the same commands the solver ran (`load`, `tap`, `hold`, `release`, `frames`), so a
// replay in a fresh process is exact.
//
// How it measures (after a search, or with --measure). A walker replays the trace from the tap
// and notes the smallest distance between the player's collider and any obstacle. At every
// input change it leaves a tester behind, which tries the change one, two, ... frames later and
// earlier (everything else as recorded) until a shifted run no longer reaches the checkpoint of
// the section the change was made in; the frames that work in a row, the recorded one included,
// are the change's timing window. The level's window is its smallest.
//
// Sound is switched off (an unknown SDL audio driver) and a headless game draws nothing unless
// asked: the audio thread is the one thread the game has, and a forked copy of the program must
// not depend on it.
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
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "core/Obstacle.h"
#include "physics/Collider.h"
#include "physics/Rigidbody2D.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "FirstLaunch.h"
#include "LethalShapes.h"

namespace {

using levels::FieldText;
using levels::Moves;

constexpr int kMaxSlots = 4096;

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
    float clear;         // smallest distance to an obstacle during the last segment, metres
    char killer[96];     // path of the obstacle that ended the run, for the report
};

constexpr int kMaxChanges = 4096;

struct Shared {
    sem_t done;  // one post per child report
    sem_t jobs;  // limits the children simulating at once
    Slot slots[kMaxSlots];
    // Measuring: the timing window of every input change, and the section it was made in.
    int windows[kMaxChanges];
    int changeSection[kMaxChanges];
};

struct Options {
    int level = 1;
    std::string out;
    int beam = 32;
    int segment = 10;
    int jobs = 8;
    int tries = 3;
    int maxSeconds = 120;
    /// A trace is written only when every input allows at least this many frames.
    int minWindow = 3;
    /// States that came closer than this to an obstacle give way to others (metres).
    float room = 0.45f;
    std::filesystem::path assets = ov::AppOptions::DefaultAssetsDir();
    std::filesystem::path preamble = std::filesystem::path(ORVANTIS_TRACES_DIR) / "first_launch.drive";
    /// Instead of searching: play this trace and print where the player is as it goes.
    std::string replay;
    /// Instead of searching: measure this trace.
    std::string measure;
};

/// The block every trace starts with, copied from tests/traces/first_launch.drive: the first
/// launch of the game as a player goes through it (its first update shows the home screen).
std::vector<std::string> g_preamble;

bool ReadPreamble(const std::filesystem::path& file) { return levels::ReadFirstLaunch(file, g_preamble); }

/// The trace's opening: the first launch, then load the level, let it settle, tap the screen
/// centre to start.
std::vector<std::string> Opening(int level) {
    std::vector<std::string> lines = g_preamble;
    lines.push_back("load " + std::to_string(level));
    lines.push_back("frames 30");
    lines.push_back("tap 640 360");
    return lines;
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

/// A lethal collider of the current section, with its outline in the world kept for the ones
/// that never move.
struct LethalShape {
    ov::Collider* collider = nullptr;
    bool moves = false;
    ov::ColliderGeometry world;  // valid when !moves
};

/// The lethal colliders of one section, gathered once per section and process (a forked state
/// inherits the list; the objects do not move in memory during a run).
struct Lethal {
    int section = -1;
    std::vector<LethalShape> shapes;
};
Lethal g_lethal;

const std::vector<LethalShape>& LethalIn(ov::GameObject* level, int section) {
    if (g_lethal.section == section) return g_lethal.shapes;
    g_lethal.section = section;
    g_lethal.shapes.clear();
    if (ov::GameObject* sec = level->FindChild("Section" + std::to_string(section))) {
        std::vector<ov::Collider*> all;
        sec->GetComponentsInChildren<ov::Collider>(all);
        for (ov::Collider* c : all) {
            if (c->isTrigger() || !c->gameObject().GetComponent<Obstacle>()) continue;
            LethalShape shape;
            shape.collider = c;
            shape.moves = Moves(c->gameObject());
            if (!shape.moves && !ColliderShapes::World(*c, shape.world)) continue;
            g_lethal.shapes.push_back(std::move(shape));
        }
    }
    return g_lethal.shapes;
}

/// The player's collider as a circle round its outline's centre: the outline's farthest corner
/// sets the radius, so the distances measured are never larger than the true ones.
struct PlayerShape {
    ov::Vec2 centre{};
    float radius = 0.31f;
    bool known = false;
};
PlayerShape g_playerShape;

/// Smallest distance between the player's collider and any obstacle of the section.
/// The obstacle the last Clearance call found nearest, for telling where a trace passes closest.
ov::Collider* g_nearest = nullptr;

float Clearance(ov::GameObject* level, ov::GameObject* player, int section) {
    if (!g_playerShape.known) {
        g_playerShape.known = true;
        if (auto* pc = player->GetComponentByTypeName("PolygonCollider2D")) {
            ov::ColliderGeometry g;
            std::string error;
            if (static_cast<ov::Collider*>(pc)->Describe(g, error) && !g.points.empty()) {
                ov::Vec2 c{};
                for (ov::Vec2 q : g.points) c = {c.x + q.x, c.y + q.y};
                c = {c.x / g.points.size(), c.y / g.points.size()};
                float r = 0;
                for (ov::Vec2 q : g.points) r = std::max(r, std::hypot(q.x - c.x, q.y - c.y));
                g_playerShape.centre = c;
                g_playerShape.radius = r;
            }
        }
    }
    const ov::Vec3 at = player->TransformPoint({g_playerShape.centre.x, g_playerShape.centre.y, 0});
    float best = 1e9f;
    ov::ColliderGeometry now;
    for (const LethalShape& shape : LethalIn(level, section)) {
        if (!shape.collider->IsActiveAndEnabled()) continue;
        float d = best;
        if (!shape.moves) {
            d = ColliderShapes::Distance(shape.world, {at.x, at.y});
        } else if (ColliderShapes::World(*shape.collider, now)) {
            d = ColliderShapes::Distance(now, {at.x, at.y});
        }
        if (d < best) {
            best = d;
            g_nearest = shape.collider;
        }
    }
    return best - g_playerShape.radius;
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
        s.clear = std::min(s.clear, Clearance(level, player, s.section));
    } else {
        // The run is over: static means the door took the player, dynamic means a crash.
        s.status = rb->bodyType() == ov::RigidbodyType2D::Static ? kFinished : kDead;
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
    s.clear = 1e9f;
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
        // The child takes the release; this process moves on to the hold, and its old slot is free.
        const int release = me.targetRelease, hold = me.targetHold;
        const pid_t pid = fork();
        if (pid < 0) {
            g_shared->slots[release].status = kBroken;
            sem_post(&g_shared->done);
        }
        const bool child = pid == 0;
        slot = child ? release : hold;
        if (!child) __atomic_store_n(&me.exited, 1, __ATOMIC_SEQ_CST);
        Slot& t = g_shared->slots[slot];
        WaitOrLeave(&g_shared->jobs);
        RunSegment(app, !child, segment, t);
        sem_post(&g_shared->jobs);
        sem_post(&g_shared->done);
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
    Coordinator(const Options& o, int rootSlot) : o_(o), room_(o.room) {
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
            // The parents have moved on to their hold children; their slots come free by themselves.
            for (const Candidate& c : beam_) leaving_.push_back(c.slot);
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
        auto slot = [](const Candidate& c) -> const Slot& { return g_shared->slots[c.slot]; };
        // Room to spare: while enough states keep clear of every obstacle, the ones that scraped
        // past something go.
        const size_t roomy = static_cast<size_t>(std::count_if(
            lead.begin(), lead.end(), [&](const Candidate& c) { return slot(c).clear >= room_; }));
        if (roomy >= static_cast<size_t>(std::max(4, o_.beam / 4)) && roomy < lead.size()) {
            std::vector<Candidate> kept;
            for (const Candidate& c : lead) {
                if (slot(c).clear >= room_) {
                    kept.push_back(c);
                } else {
                    Release(c.slot);
                }
            }
            lead.swap(kept);
        }
        if (static_cast<int>(lead.size()) <= o_.beam) return lead;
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
    float room_;
    std::vector<int> free_;
    std::vector<int> leaving_;
    std::vector<Candidate> beam_;
    std::vector<Node> nodes_;
};

/// An input change of a trace: from FRAME (counted from the tap) on, the thrust is HOLD.
struct Change {
    int frame;
    bool hold;
};

/// The changes of a plan of one hold flag per segment.
std::vector<Change> ChangesOf(const std::vector<bool>& plan, int segment) {
    std::vector<Change> changes;
    bool state = false;
    for (size_t i = 0; i < plan.size(); ++i) {
        if (plan[i] == state) continue;
        state = plan[i];
        changes.push_back({static_cast<int>(i) * segment, state});
    }
    return changes;
}

/// What the solver measures of a trace.
struct Figures {
    bool finished = false;
    int sections = 0;
    int frames = 0;         // from the tap to the door
    float clearance = 0;    // metres between the player's collider and the nearest obstacle
    int window = 0;         // the tightest timing window, frames
    int windowFrame = 0;    // where that input is, frames from the tap
    int windowSection = 0;
    int changes = 0;
};

constexpr int kMaxShift = 12;       // frames tried each way; beyond that a window counts as wide
constexpr int kShiftBudget = 2400;  // frames a shifted run may take to reach its checkpoint

/// The thrust at FRAME when change J is moved by DELTA frames.
bool HoldAt(const std::vector<Change>& changes, int frame, int j, int delta) {
    bool state = false;
    for (size_t i = 0; i < changes.size(); ++i) {
        const int at = changes[i].frame + (static_cast<int>(i) == j ? delta : 0);
        if (at > frame) break;
        state = changes[i].hold;
    }
    return state;
}

/// From frame FROM on (the game already there, the thrust as held then), plays CHANGES with change
/// J moved by DELTA; true when the run leaves SECTION through its checkpoint (or finishes).
bool ShiftedRunPasses(ov::Application& app, const std::vector<Change>& changes, int from, int j, int delta,
                      int section, bool held) {
    Slot s{};
    s.clear = 1e9f;
    for (int f = from; f < from + kShiftBudget; ++f) {
        const bool want = HoldAt(changes, f, j, delta);
        if (want != held) {
            app.driver().Execute(want ? "hold" : "release");
            held = want;
        }
        app.driver().Execute("frames 1");
        Observe(s);
        if (s.status == kFinished || s.section > section) return true;
        if (s.status != kAlive) return false;
    }
    return false;
}

/// Measures CHANGES from the game's state just after the tap. Returns in this process; the
/// walker and the testers are children.
Figures Measure(ov::Application& app, const std::vector<Change>& changes, int jobs) {
    Figures fig;
    // The walker and the testers wait for their children.
    signal(SIGCHLD, SIG_DFL);
    const int n = static_cast<int>(std::min<size_t>(changes.size(), kMaxChanges));
    fig.changes = n;
    struct Report {
        int finished, frames, sections;
        float clearance;
        sem_t testers;
    };
    void* mem = mmap(nullptr, sizeof(Report), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) return fig;
    Report* rep = static_cast<Report*>(mem);
    *rep = Report{};
    sem_init(&rep->testers, 1, static_cast<unsigned>(std::max(2, 2 * jobs)));
    for (int j = 0; j < n; ++j) {
        g_shared->windows[j] = 0;
        g_shared->changeSection[j] = 0;
    }
    std::fflush(nullptr);
    const pid_t walker = fork();
    if (walker == 0) {
        // The walker: the recorded run, leaving a tester at the earliest frame each change may move to.
        std::vector<pid_t> testers;
        Slot s{};
        s.clear = 1e9f;
        bool held = false;
        int nearestFrame = 0, nearestSection = 0;
        std::string nearestPath;
        int next = 0;  // the next change whose tester is still to start
        Gamemanager* gm = Gamemanager::Instance();
        for (int f = 0; f < 120 * 600; ++f) {
            while (next < n) {
                const int earliest = std::max({0, changes[next].frame - kMaxShift,
                                               next > 0 ? changes[next - 1].frame + 1 : 0});
                if (earliest != f) break;
                WaitOrLeave(&rep->testers);
                std::fflush(nullptr);
                const pid_t t = fork();
                if (t == 0) {
                    const int j = next;
                    const int latest = std::min(changes[j].frame + kMaxShift,
                                                j + 1 < n ? changes[j + 1].frame - 1 : changes[j].frame + kMaxShift);
                    // The section the change was made in, once the walker has got there.
                    while (__atomic_load_n(&g_shared->changeSection[j], __ATOMIC_SEQ_CST) == 0) {
                        if (kill(g_coordinator, 0) != 0) _exit(3);
                        usleep(200);
                    }
                    const int section = g_shared->changeSection[j];
                    int width = 1;
                    for (int dir : {1, -1}) {
                        for (int k = 1; k <= kMaxShift; ++k) {
                            const int delta = dir * k;
                            if (changes[j].frame + delta > latest || changes[j].frame + delta < earliest) break;
                            std::fflush(nullptr);
                            const pid_t c = fork();
                            if (c == 0) {
                                WaitOrLeave(&g_shared->jobs);
                                const bool ok = ShiftedRunPasses(app, changes, f, j, delta, section, held);
                                sem_post(&g_shared->jobs);
                                _exit(ok ? 0 : 1);
                            }
                            int status = 0;
                            if (c < 0 || waitpid(c, &status, 0) != c || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                                break;
                            ++width;
                        }
                    }
                    g_shared->windows[j] = width;
                    sem_post(&rep->testers);
                    _exit(0);
                }
                if (t > 0) testers.push_back(t);
                ++next;
            }
            const bool want = HoldAt(changes, f, -1, 0);
            if (want != held) {
                app.driver().Execute(want ? "hold" : "release");
                held = want;
            }
            for (int j = 0; j < n; ++j)
                if (changes[j].frame == f) __atomic_store_n(&g_shared->changeSection[j], std::max(1, s.section), __ATOMIC_SEQ_CST);
            if (f == 0) {
                Observe(s);
                for (int j = 0; j < n; ++j)
                    if (changes[j].frame == 0) __atomic_store_n(&g_shared->changeSection[j], std::max(1, s.section), __ATOMIC_SEQ_CST);
            }
            const float before = s.clear;
            app.driver().Execute("frames 1");
            Observe(s);
            if (s.clear < before && g_nearest) {
                nearestFrame = f + 1;
                nearestSection = s.section;
                nearestPath = g_nearest->gameObject().Path();
            }
            if (s.status == kFinished) {
                rep->finished = 1;
                rep->frames = f + 1;
                break;
            }
            if (s.status != kAlive) break;
        }
        // Changes after the end never happen: they count as wide.
        for (int j = 0; j < n; ++j)
            if (__atomic_load_n(&g_shared->changeSection[j], __ATOMIC_SEQ_CST) == 0)
                __atomic_store_n(&g_shared->changeSection[j], 1 << 20, __ATOMIC_SEQ_CST);
        if (ov::GameObject* level = gm && gm->levelGo.Get() ? gm->levelGo.Get() : nullptr)
            rep->sections = std::atoi(FieldText(level, "LevelController", "totalSections").c_str());
        rep->clearance = s.clear;
        if (!nearestPath.empty())
            std::fprintf(stderr, "level_solver: closest pass %.2f m at frame %d after the tap, section %d, by %s\n",
                         s.clear, nearestFrame, nearestSection, nearestPath.c_str());
        for (pid_t t : testers) waitpid(t, nullptr, 0);
        std::fflush(nullptr);
        _exit(0);
    }
    if (walker > 0) waitpid(walker, nullptr, 0);
    fig.finished = rep->finished != 0;
    fig.frames = rep->frames;
    fig.sections = rep->sections;
    fig.clearance = rep->clearance;
    fig.window = 1 << 20;
    for (int j = 0; j < n; ++j) {
        if (g_shared->changeSection[j] >= (1 << 20)) continue;
        if (g_shared->windows[j] < fig.window) {
            fig.window = g_shared->windows[j];
            fig.windowFrame = changes[j].frame;
            fig.windowSection = g_shared->changeSection[j];
        }
    }
    if (fig.window == (1 << 20)) fig.window = 2 * kMaxShift + 1;
    munmap(mem, sizeof(Report));
    return fig;
}

std::string FiguresText(const Figures& f) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "# Figures: %d sections, %.2f s, clearance %.2f m, tightest window %d frames (the input at frame %d "
                  "after the tap, section %d).\n",
                  f.sections, f.frames / 120.0, f.clearance, f.window, f.windowFrame, f.windowSection);
    return line;
}

std::string TraceText(const Options& o, const std::vector<bool>& plan, const Figures& fig) {
    std::string t = "# Level " + std::to_string(o.level) +
                    ": flies from the tap to start to the door. Written by tools/levels/level_solver (beam " +
                    std::to_string(o.beam) + ", segments of " + std::to_string(o.segment) +
                    " frames).\n# Re-record it whenever the level or the player's tuning changes.\n";
    t += FiguresText(fig);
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

/// The changes of a recorded trace after its tap.
std::vector<Change> ChangesOfTrace(const std::string& file) {
    std::ifstream in(file);
    std::vector<Change> changes;
    bool tapped = false, state = false;
    int frame = 0;
    for (std::string line; std::getline(in, line);) {
        if (!tapped) {
            tapped = line.rfind("tap ", 0) == 0;
            continue;
        }
        if (line.rfind("frames ", 0) == 0) {
            frame += std::atoi(line.c_str() + 7);
        } else if (line == "hold" || line == "release") {
            const bool hold = line == "hold";
            if (hold != state) changes.push_back({frame, hold});
            state = hold;
        }
    }
    return changes;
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
        else if (a == "--measure" && (v = next())) o.measure = v;
        else if (a == "--min-window" && (v = next())) o.minWindow = std::atoi(v);
        else if (a == "--room" && (v = next())) o.room = static_cast<float>(std::atof(v));
        else if (a == "--preamble" && (v = next())) o.preamble = v;
        else {
            std::fprintf(stderr,
                         "usage: level_solver --level N [--out FILE] [--beam B] [--segment FRAMES] [--jobs J]\n"
                         "                    [--tries T] [--max-seconds S] [--min-window F] [--room M]\n"
                         "                    [--assets DIR] [--preamble FILE]\n"
                         "       level_solver --measure TRACE  (sections, length, clearance, tightest timing window)\n"
                         "       level_solver --replay TRACE   (where the player is, every 0.1 s, and what ended the run)\n");
            return false;
        }
    }
    return o.level >= 1 && o.beam >= 2 && o.beam * 3 < kMaxSlots && o.segment >= 1 && o.jobs >= 1;
}

/// The lines of a trace up to and including its tap to start.
std::vector<std::string> OpeningOfTrace(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        if (line.rfind("tap ", 0) == 0) break;
    }
    return lines;
}

/// What one session of the game ends with.
struct Outcome {
    std::string trace;  // the trace written (searching)
    Figures figures;
    bool searched = false;  // a plan was found (searching) or the trace was read (measuring)
};

/// One search (or, with --measure, one measurement) from a fresh game.
Outcome SolveOnce(const Options& o) {
    Outcome out;
    char tmpl[] = "/tmp/level_solver_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) return out;
    ov::AppOptions app;
    app.headless = true;
    app.dataDir = dir;
    app.assetsDir = o.assets;
    const bool measuring = !o.measure.empty();
    ov::Application::AddStartupHook([&](ov::Application& a) {
        const std::vector<std::string> opening = measuring ? OpeningOfTrace(o.measure) : Opening(o.level);
        for (const std::string& line : opening) {
            if (line.empty() || line[0] == '#') continue;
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
        std::vector<Change> changes;
        std::vector<bool> plan;
        if (measuring) {
            changes = ChangesOfTrace(o.measure);
            out.searched = true;
        } else {
            // The states of the search exit without anybody waiting for them.
            signal(SIGCHLD, SIG_IGN);
            std::fflush(nullptr);
            const pid_t root = fork();
            if (root == 0) StateLoop(a, 0, o.segment);
            Coordinator c(o, 0);
            int finishFrame = 0;
            plan = c.Search(finishFrame);
            c.ExitAll();
            changes = ChangesOf(plan, o.segment);
            out.searched = !plan.empty();
        }
        if (out.searched) {
            out.figures = Measure(a, changes, o.jobs);
            if (!measuring) out.trace = TraceText(o, plan, out.figures);
        }
        // Children exit on their own orders; give them a moment, then clear up.
        usleep(200000);
        munmap(mem, sizeof(Shared));
        a.engine().Quit();
    });
    ov::Application application(app);
    application.Run();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return out;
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
    // No sound: see the note at the top.
    setenv("SDL_AUDIODRIVER", "ov-solver-silent", 1);
    ov::Log::SetQuiet(true);
    if (!o.replay.empty()) return Replay(o);
    if (o.measure.empty() && !ReadPreamble(o.preamble)) return 2;
    Options tryOptions = o;
    for (int t = 0; t < (o.measure.empty() ? o.tries : 1); ++t) {
        // Each try runs in a process of its own: a fresh game, and nothing left behind.
        void* mem = mmap(nullptr, sizeof(Figures) + 1, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED) return 1;
        auto* figures = static_cast<Figures*>(mem);
        *figures = Figures{};
        char file[] = "/tmp/level_solver_trace_XXXXXX";
        const int fd = mkstemp(file);
        if (fd < 0) return 1;
        close(fd);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // Children report through shared memory; nobody waits for the states of the search.
            // Orphaned states come back to this process, which lets the kernel reap them at once.
            prctl(PR_SET_CHILD_SUBREAPER, 1);
            const Outcome out = SolveOnce(tryOptions);
            *figures = out.figures;
            std::ofstream(file, std::ios::binary | std::ios::trunc) << out.trace;
            std::fflush(nullptr);
            _exit(out.searched ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(file, std::ios::binary);
        const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(file);
        const Figures fig = *figures;
        munmap(mem, sizeof(Figures) + 1);
        const bool found = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!o.measure.empty()) {
            if (!found) {
                std::fprintf(stderr, "level_solver: could not replay %s\n", o.measure.c_str());
                return 1;
            }
            std::fputs(FiguresText(fig).c_str() + 2, stdout);
            return fig.finished ? 0 : 1;
        }
        if (found && fig.finished && fig.window >= o.minWindow && !trace.empty()) {
            if (o.out.empty()) {
                std::fputs(trace.c_str(), stdout);
            } else {
                std::ofstream(o.out, std::ios::binary | std::ios::trunc) << trace;
                std::fprintf(stderr, "level_solver: wrote %s\n", o.out.c_str());
            }
            std::fputs(FiguresText(fig).c_str() + 2, stderr);
            return 0;
        }
        if (found) {
            // A way through, but one that asks too much of a hand: look for one with more room.
            std::fprintf(stderr, "level_solver: level %d solved, but %s", o.level, FiguresText(fig).c_str() + 2);
            tryOptions.room += 0.12f;
            tryOptions.segment += 2;
        } else {
            std::fprintf(stderr, "level_solver: level %d not solved with beam %d\n", o.level, tryOptions.beam);
            tryOptions.beam = std::min(tryOptions.beam * 2, kMaxSlots / 3 - 1);
        }
    }
    return 1;
}
