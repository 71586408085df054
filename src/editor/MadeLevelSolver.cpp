#include "editor/MadeLevelSolver.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <cmath>
#include <unordered_map>

#include "core/FlightModel.h"
#include "editor/MadeLevelHazards.h"
#include "editor/MadeLevelTemplate.h"

namespace {

// Input changes come 12 frames apart: twelve 1/120 s frames hold exactly five 0.02 s physics
// steps whatever the step clock's phase, so every segment flies the same in every replay.
constexpr int kFramesPerSegment = 12, kStepsPerSegment = 5;
// The robot as the player template has it: where it stands at the tap, and its collider's
// outline (Prefabs/Player.json), with the circle round it that the search keeps clear.
constexpr float kStartX = -9.0f, kStartY = 0.54f;
constexpr std::array<ov::Vec2, 8> kOutline = {ov::Vec2{0.3364f, 0.1086f}, {0.1686f, 0.2764f},   {-0.0686f, 0.2764f},
                                              {-0.2364f, 0.1086f},        {-0.2364f, -0.1286f}, {-0.0686f, -0.2964f},
                                              {0.1686f, -0.2964f},        {0.3364f, -0.1286f}};
constexpr float kCentreX = 0.05f, kCentreY = -0.01f;
constexpr float kRadius = 0.31f;  // the outline's farthest corner from that centre
constexpr float kRingRadius = 0.75f, kFinalRingRadius = 1.0f;
constexpr float kContactSkin = 0.01f;  // the physics keeps polygons this far apart
// Room kept from everything that kills, for the little the model and the game may differ by.
constexpr float kRoom = 0.06f;
// A section's machinery runs on frames, the robot on steps: a step sees the pieces where the last
// frame before it left them. Counted from the step after the section appeared (from the tap in
// the first section), that is this many seconds behind the step's own time, give or take the
// spread, by where the step clock stands (1/120 s frames, 0.02 s steps).
constexpr float kFirstLag = -0.02f, kFirstSpread = 0.017f;
constexpr float kLaterLag = -0.0083f, kLaterSpread = 0.0083f;
// A touch of the ring this close to its edge might go either way in the game: not counted on.
constexpr float kRingDoubt = 0.005f;
constexpr int kBeam = 1200;
// The three ways a run can begin: the step the tap's own frames hold (thrust while the finger
// is down, or none after it) or no step at all, by where the step clock stands at the tap.
constexpr int kStarts = 3;

struct Flyer {
    FlightState s;
    int section = 1;
    int step = 0;          // steps since its section appeared
    bool caught = false;   // the ring was touched: the game answers after the next step
    bool through = false;  // the ring took it: it comes out 2.5 m on at the next step
    bool done = false;
};

struct Node {
    int parent;
    bool hold;
};

struct Candidate {
    std::array<Flyer, kStarts> f;
    int node;
    float room;
};

float Along(const Flyer& f, int sections) {
    if (f.done) return 1;
    const float local = f.s.x - MadeLevelTemplate::kSectionWidth * static_cast<float>(f.section - 1);
    return (static_cast<float>(f.section - 1) + std::clamp((local + 11.5f) / 23.0f, 0.0f, 1.0f)) /
           static_cast<float>(sections);
}

}  // namespace

struct MadeLevelSolver::Search {
    MadeLevel level;
    MadeLevelHazards hazards;
    FlightModel flight;
    std::vector<Node> nodes;
    std::vector<Candidate> beam, next;
    size_t cursor = 0;
    float progress = 0;
    float furthestKey = -1;
    int found = -1;
    // Per section, per step since it appeared: the moving shapes, once worked out.
    std::vector<std::vector<std::pair<bool, std::vector<MadeLevelHazards::Shape>>>> moving;

    explicit Search(const MadeLevel& l) : level(l), hazards(level), moving(l.sections.size()) {
        Candidate c;
        c.f[0].s = flight.Step({kStartX, kStartY, 0, 0}, true);
        c.f[1].s = flight.Step({kStartX, kStartY, 0, 0}, false);
        c.f[2].s = {kStartX, kStartY, 0, 0};
        c.f[0].step = c.f[1].step = 1;
        c.node = -1;
        c.room = 1;
        beam.push_back(c);
    }

    ov::Vec2 Ring(int section) const {
        const bool last = section == static_cast<int>(level.sections.size());
        const float x = last ? MadeLevelTemplate::kDoorX : MadeLevelTemplate::kRingX;
        return {x, level.sections[static_cast<size_t>(section - 1)].ringY};
    }

    /// How far the robot's outline at AT (section coordinates of its object) is from the middle of
    /// the ring of SECTION, less the distance at which the ring takes it.
    float RingGap(ov::Vec2 at, int section) const {
        const bool last = section == static_cast<int>(level.sections.size());
        MadeLevelHazards::Shape outline;
        for (ov::Vec2 q : kOutline) outline.points.push_back(at + q);
        return MadeLevelHazards::Distance(outline, Ring(section)) - (last ? kFinalRingRadius : kRingRadius) -
               kContactSkin;
    }

    /// Room round the robot's circle at P (section coordinates) in SECTION, STEP steps after it
    /// appeared, up to CAP; the piece nearest when it is short.
    float Room(int section, int step, ov::Vec2 p, float cap, int& piece) {
        float best = cap + kRadius;
        auto consider = [&](const MadeLevelHazards::Shape& s) {
            const float dx = std::max({s.box[0] - p.x, 0.0f, p.x - s.box[2]});
            const float dy = std::max({s.box[1] - p.y, 0.0f, p.y - s.box[3]});
            if (dx >= best || dy >= best) return;
            const float d = MadeLevelHazards::Distance(s, p);
            if (d < best) best = d, piece = s.piece;
        };
        for (const auto& s : hazards.Fixed(section)) consider(s);
        if (hazards.HasMovers(section))
            for (const auto& s : Moving(section, step)) consider(s);
        return best - kRadius;
    }

    /// The moving pieces of SECTION as a step STEP steps after it appeared may find them, at both
    /// ends of the spread; worked out once for every state that comes by.
    const std::vector<MadeLevelHazards::Shape>& Moving(int section, int step) {
        auto& steps = moving[static_cast<size_t>(section - 1)];
        if (steps.size() <= static_cast<size_t>(step)) steps.resize(static_cast<size_t>(step) + 1);
        auto& [known, shapes] = steps[static_cast<size_t>(step)];
        if (!known) {
            const bool first = section == 1;
            const float t = static_cast<float>(step) * flight.dt + (first ? kFirstLag : kLaterLag);
            const float spread = first ? kFirstSpread : kLaterSpread;
            for (float at : {t - spread, t + spread}) hazards.Moving(section, std::max(at, 0.0f), shapes);
            known = true;
        }
        return shapes;
    }

    /// One step of one flyer; false when it hit something (PIECE says what).
    bool Fly(Flyer& f, bool hold, float& room, int& piece) {
        if (f.done) return true;
        if (f.through) f.s.x += 2.5f, f.through = false;
        f.s = flight.Step(f.s, hold);
        ++f.step;
        const ov::Vec2 origin{MadeLevelTemplate::kSectionWidth * static_cast<float>(f.section - 1),
                              MadeLevelTemplate::kCameraY};
        const ov::Vec2 at = ov::Vec2{f.s.x, f.s.y} - origin;
        const float r = Room(f.section, f.step, at + ov::Vec2{kCentreX, kCentreY}, room, piece);
        room = std::min(room, r);
        if (r < kRoom) return false;
        if (f.caught) {
            // The touch is found at the start of the step after it and answered at its end.
            f.caught = false;
            if (f.section == static_cast<int>(level.sections.size())) {
                f.done = true;
            } else {
                ++f.section;
                f.step = 0;
                f.through = true;
            }
            return true;
        }
        const float gap = RingGap(at, f.section);
        if (std::fabs(gap) < kRingDoubt) return false;
        f.caught = gap < 0;
        return true;
    }

    void Died(const Flyer& f, int piece, Furthest& furthest) {
        const int n = static_cast<int>(level.sections.size());
        const float key = Along(f, n);
        if (key <= furthestKey) return;
        furthestKey = key;
        furthest.section = f.section;
        furthest.x = f.s.x - MadeLevelTemplate::kSectionWidth * static_cast<float>(f.section - 1);
        furthest.y = f.s.y - MadeLevelTemplate::kCameraY;
        furthest.piece = piece;
    }

    /// Expands the next state of the beam; the work it took.
    int ExpandOne(Furthest& furthest) {
        const Candidate parent = beam[cursor++];
        int work = 0;
        for (bool hold : {false, true}) {
            Candidate c = parent;
            c.room = 1;
            bool alive = true;
            for (int k = 0; k < kStepsPerSegment && alive; ++k) {
                for (Flyer& f : c.f) {
                    int piece = -1;
                    ++work;
                    if (!Fly(f, hold, c.room, piece)) {
                        Died(f, piece, furthest);
                        alive = false;
                        break;
                    }
                }
            }
            if (!alive) continue;
            nodes.push_back({parent.node, hold});
            c.node = static_cast<int>(nodes.size()) - 1;
            if (std::all_of(c.f.begin(), c.f.end(), [](const Flyer& f) { return f.done; })) {
                found = c.node;
                return work;
            }
            next.push_back(c);
        }
        return work;
    }

    /// The surviving states, one a cell of height and vertical speed, the roomiest first.
    void NextBeam() {
        const int n = static_cast<int>(level.sections.size());
        std::unordered_map<long long, size_t> cells;
        std::vector<Candidate> kept;
        for (const Candidate& c : next) {
            const Flyer& f = c.f[0];
            const long long key = (static_cast<long long>(f.section) * 1000 + std::lround(f.s.y * 10)) * 1000 +
                                  std::lround(f.s.vy * 3) + (f.done ? 1 : 0) * 100000000LL;
            auto [it, fresh] = cells.emplace(key, kept.size());
            if (fresh)
                kept.push_back(c);
            else if (c.room > kept[it->second].room)
                kept[it->second] = c;
        }
        // Room counted in steps of 5 cm, so that a little more of it does not outweigh being further on.
        auto rank = [n](const Candidate& c) {
            return std::make_tuple(c.f[0].section, std::floor(c.room / 0.05f), Along(c.f[0], n));
        };
        std::stable_sort(kept.begin(), kept.end(),
                         [&rank](const Candidate& a, const Candidate& b) { return rank(a) > rank(b); });
        if (kept.size() > static_cast<size_t>(kBeam)) kept.resize(kBeam);
        for (const Candidate& c : kept) progress = std::max(progress, Along(c.f[0], n));
        beam = std::move(kept);
        next.clear();
        cursor = 0;
    }
};

MadeLevelSolver::MadeLevelSolver(const MadeLevel& level) {
    if (!level.Problems().empty()) {
        state_ = State::NoWay;
        return;
    }
    search_ = std::make_unique<Search>(level);
}

MadeLevelSolver::~MadeLevelSolver() = default;

bool MadeLevelSolver::Run(int work) {
    if (state_ != State::Searching) return false;
    Search& s = *search_;
    int done = 0;
    while (done < work) {
        if (s.cursor >= s.beam.size()) {
            s.NextBeam();
            if (s.beam.empty()) {
                state_ = State::NoWay;
                search_.reset();
                return false;
            }
        }
        done += s.ExpandOne(furthest_);
        if (s.found >= 0) {
            std::vector<bool> holds;
            for (int n = s.found; n >= 0; n = s.nodes[static_cast<size_t>(n)].parent)
                holds.push_back(s.nodes[static_cast<size_t>(n)].hold);
            std::reverse(holds.begin(), holds.end());
            for (bool h : holds) {
                if (!way_.empty() && way_.back().hold == h)
                    way_.back().frames += kFramesPerSegment;
                else
                    way_.push_back({kFramesPerSegment, h});
            }
            state_ = State::Found;
            search_.reset();
            return false;
        }
    }
    return true;
}

MadeLevelSolver::State MadeLevelSolver::Finish() {
    while (Run()) {}
    return state_;
}

float MadeLevelSolver::Progress() const {
    if (state_ != State::Searching) return 1;
    return std::min(search_->progress, 0.99f);
}

std::vector<std::string> MadeLevelSolver::DriverLines() const {
    std::vector<std::string> lines = {"tap 640 360", "release"};
    for (const Segment& s : way_) {
        lines.push_back(s.hold ? "hold" : "release");
        lines.push_back("frames " + std::to_string(s.frames));
    }
    lines.push_back("release");
    lines.push_back("frames 240");
    return lines;
}
