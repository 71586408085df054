/*
 * Works out, for a given moment, the circles and polygons that kill in each section of a level.
 * The constructor poses what stands still once and keeps only the indices of what moves; Moving
 * then poses those for a time, through the same PieceAt that made the still shapes. Nothing is
 * stepped from frame to frame: each pose comes from t alone, so times may be asked for in any
 * order. Distance measures a point against a shape made here and relies on polygon corners being
 * listed in order round the outline.
 */
#include "editor/MadeLevelHazards.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "editor/MadeLevelTemplate.h"

namespace {

constexpr float kFloorY = MadeLevel::kMinY, kCeilingY = MadeLevel::kMaxY, kRightWallX = 11.35f;
// The templates' own sizes (assets/Prefabs/Obstacles): a saw's circle at scale 1, a moving block's
// box, a laser gate's emitters, a sweeping laser's emitter.
constexpr float kSawRadius = 0.84f, kBlockW = 1.9f, kBlockH = 0.86f, kGateEmitter = 0.4f, kSweepEmitter = 0.5f;
// The number of gaps, not of keys: Swing writes keys 0 to 24, the last one closing the loop at the
// period.
constexpr int kSwingKeys = 24;

// Rounds to four decimals, so 1.23456 becomes 1.2346.
float R4(double v) { return static_cast<float>(std::round(v * 10000.0) / 10000.0); }

// Positive degrees turn from x towards y: (0, -2) turned by 90 comes out as (2, 0).
ov::Vec2 Turn(ov::Vec2 p, float degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c)};
}

// Needs the points and radius filled in first. The box starts inside out, so the first point sets
// all four sides; a shape without points keeps it that way.
void Bound(MadeLevelHazards::Shape& s) {
    const float r = s.circle ? s.radius : 0;
    s.box[0] = s.box[1] = 1e9f, s.box[2] = s.box[3] = -1e9f;
    for (ov::Vec2 q : s.points) {
        s.box[0] = std::min(s.box[0], q.x - r), s.box[1] = std::min(s.box[1], q.y - r);
        s.box[2] = std::max(s.box[2], q.x + r), s.box[3] = std::max(s.box[3], q.y + r);
    }
}

/// A box of W x H round its middle AT, turned by DEGREES round AT, then carried round PIVOT by
/// TURN degrees (the arm it hangs on).
MadeLevelHazards::Shape Box(ov::Vec2 at, float w, float h, float degrees, int piece) {
    MadeLevelHazards::Shape s;
    s.piece = piece;
    // The corners go round the box in order, so each neighbouring pair is an edge for Distance.
    for (ov::Vec2 c :
         {ov::Vec2{-w / 2, -h / 2}, ov::Vec2{w / 2, -h / 2}, ov::Vec2{w / 2, h / 2}, ov::Vec2{-w / 2, h / 2}})
        s.points.push_back(at + Turn(c, degrees));
    Bound(s);
    return s;
}

MadeLevelHazards::Shape Circle(ov::Vec2 at, float r, int piece) {
    MadeLevelHazards::Shape s;
    s.circle = true;
    s.points = {at};
    s.radius = r;
    s.piece = piece;
    Bound(s);
    return s;
}

/// The offset a path follower puts its object at after travelling D along POINTS, to and fro
/// along straight lines (SplineFollower with PingPong and Linear).
ov::Vec2 AlongPath(const std::vector<ov::Vec2>& points, float d) {
    if (points.empty()) return {0, 0};
    float length = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) length += (points[i + 1] - points[i]).Length();
    if (length <= 0) return points.front();
    // One round trip is twice the length. On a path 4 long, d = 5 is past the far end and folds to
    // 3, on the way back. A negative d counts as its size.
    float w = std::fmod(std::fabs(d), 2 * length);
    if (w > length) w = 2 * length - w;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float seg = (points[i + 1] - points[i]).Length();
        // The last segment takes whatever rounding leaves over, and the clamp holds the point at
        // its end.
        if (w <= seg || i + 2 == points.size()) {
            const float f = seg > 0 ? std::clamp(w / seg, 0.0f, 1.0f) : 0.0f;
            return points[i] + (points[i + 1] - points[i]) * f;
        }
        w -= seg;
    }
    return points.back();
}

/// A clip's time T seconds into play, from its start time PHASE (the animator's state time,
/// folded into the period as the template writes it), looping over PERIOD.
float ClipTime(float phase, float period, float t) {
    // With phase 7, period 4 and t = 2 this is 3 + 2 = 5, folded to 1. fmod keeps the sign of its
    // first argument, so a negative phase can leave c below zero and is lifted by one period. The
    // period must not be zero.
    const float c = std::fmod(std::fmod(phase, period) + t, period);
    return c < 0 ? c + period : c;
}

/// The value of a track of KEYS (time, value) at C, blended linearly (AnimationTrack::Sample).
float Sample(const std::vector<std::pair<float, float>>& keys, float c) {
    // Keys must be in time order and not empty; outside them the end values hold.
    if (c <= keys.front().first) return keys.front().second;
    if (c >= keys.back().first) return keys.back().second;
    // Past both returns, c lies strictly between the first and last key, so the walk stops inside
    // the list with c after key i - 1 and no later than key i.
    size_t i = 1;
    while (i < keys.size() && keys[i].first < c) ++i;
    const auto [ta, va] = keys[i - 1];
    const auto [tb, vb] = keys[i];
    const float f = tb > ta ? (c - ta) / (tb - ta) : 1.0f;
    return va + (vb - va) * f;
}

/// The swing clip of pendulums and sweeping lasers: 24 keys of a sine round CENTRE.
float Swing(float period, float amplitude, float centre, float c) {
    // Straight blending cuts slightly inside the sine between keys: with amplitude 30, centre 0
    // and period 4, c = 1/12 gives about 3.88 where the sine has 3.92. The peaks fall on keys 6
    // and 18 and are met in full.
    std::vector<std::pair<float, float>> keys;
    for (int i = 0; i <= kSwingKeys; ++i)
        keys.push_back(
            {R4(period * i / kSwingKeys), R4(centre + amplitude * std::sin(2 * std::numbers::pi * i / kSwingKeys))});
    return Sample(keys, c);
}

// A kind not named here counts as moving, which costs a pose at every query but never freezes a
// moving piece at its start.
bool Moves(const MadePiece& p) {
    switch (p.kind) {
        case PieceKind::Wall:
        case PieceKind::Rock:
        case PieceKind::Spikes:
            return false;
        case PieceKind::Saw:
            return !p.points.empty();
        default:
            return true;
    }
}

}  // namespace

// Each section adds one entry to both vectors, even when it has no pieces, so section - 1 indexes
// either.
MadeLevelHazards::MadeLevelHazards(const MadeLevel& level) : level_(level) {
    for (size_t k = 0; k < level.sections.size(); ++k) {
        const MadeSection& s = level.sections[k];
        std::vector<Shape> fixed;
        PieceAt(static_cast<int>(k + 1), -1, 0, fixed);
        std::vector<int> movers;
        for (size_t i = 0; i < s.pieces.size(); ++i) {
            if (Moves(s.pieces[i]))
                movers.push_back(static_cast<int>(i));
            else
                PieceAt(static_cast<int>(k + 1), static_cast<int>(i), 0, fixed);
        }
        fixed_.push_back(std::move(fixed));
        movers_.push_back(std::move(movers));
    }
}

void MadeLevelHazards::Moving(int section, float t, std::vector<Shape>& out) const {
    for (int i : movers_[static_cast<size_t>(section - 1)]) PieceAt(section, i, t, out);
}

void MadeLevelHazards::PieceAt(int section, int index, float t, std::vector<Shape>& out) const {
    if (index < 0) {
        // The frame: the ceiling and the floor across the whole view, the wall in front of the ring.
        out.push_back(Box({0, kCeilingY + 3.25f}, 25, 6.5f, 0, -1));
        // The middle lies half the height below kFloorY, so the top edge is exactly the floor
        // line.
        out.push_back(Box({0, kFloorY - 2.75f}, 25, 5.5f, 0, -1));
        out.push_back(Box({kRightWallX + 0.7f, (kFloorY + kCeilingY) / 2}, 1.4f, kCeilingY - kFloorY, 0, -1));
        return;
    }
    const MadePiece& p = level_.sections[static_cast<size_t>(section - 1)].pieces[static_cast<size_t>(index)];
    auto S = [&p](const char* name) { return p.Setting(name); };
    const ov::Vec2 at = p.position;
    switch (p.kind) {
        case PieceKind::Wall:
            out.push_back(Box(at, S("width"), S("height"), p.rotation, index));
            return;
        case PieceKind::Rock: {
            Shape s;
            s.piece = index;
            for (ov::Vec2 q : p.points) s.points.push_back(at + q);
            Bound(s);
            out.push_back(std::move(s));
            return;
        }
        case PieceKind::Spikes: {
            Shape s;
            s.piece = index;
            for (auto [x, y] : MadeLevelTemplate::SpikeOutline(static_cast<int>(std::lround(S("count")))))
                s.points.push_back(at + Turn({static_cast<float>(x), static_cast<float>(y)}, p.rotation));
            Bound(s);
            out.push_back(std::move(s));
            return;
        }
        case PieceKind::Saw:
            // A saw starts from the beginning of its path; blocks and debris start S("distance")
            // along theirs.
            out.push_back(Circle(at + AlongPath(p.points, S("speed") * t), kSawRadius * S("scale"), index));
            return;
        case PieceKind::MovingBlock:
            out.push_back(Box(at + AlongPath(p.points, S("distance") + S("speed") * t), kBlockW, kBlockH, 0, index));
            return;
        case PieceKind::Debris: {
            Shape s;
            s.piece = index;
            const ov::Vec2 c = at + AlongPath(p.points, S("distance") + S("speed") * t);
            for (auto [x, y] : MadeLevelTemplate::LumpOutline(p)) s.points.push_back(c + ov::Vec2{R4(x), R4(y)});
            Bound(s);
            out.push_back(std::move(s));
            return;
        }
        case PieceKind::LaserGate: {
            // Length 4 puts the emitters 2 above and below the middle, with a beam of 3.5 between;
            // the beam is never shorter than 0.5. With phase 1, period 3 and "on" 1.5, it is lit
            // until t = 0.5 and again from t = 2.
            const float length = S("length"), period = S("period");
            out.push_back(Box(at + ov::Vec2{0, length / 2}, kGateEmitter, kGateEmitter, 0, index));
            out.push_back(Box(at - ov::Vec2{0, length / 2}, kGateEmitter, kGateEmitter, 0, index));
            // The beam is lethal from the clip's start to its "on" key, then parked far below.
            if (ClipTime(S("phase"), period, t) <= S("on"))
                out.push_back(Box(at, 0.12f, std::max(length - 0.5f, 0.5f), 0, index));
            return;
        }
        case PieceKind::RotatingBar: {
            const float period = S("period");
            // With 2 turns and period 4, clip time 1 gives 180 degrees. The angle restarts from 0
            // each period, which is seamless only for whole turns.
            const float angle = 360.0f * S("turns") * ClipTime(S("phase"), period, t) / period;
            out.push_back(Box(at, S("length") - 0.04f, 0.42f, angle, index));
            return;
        }
        case PieceKind::Pendulum: {
            const float period = S("period");
            const float angle = Swing(period, S("amplitude"), 0, ClipTime(S("phase"), period, t));
            // The circle hangs straight down at angle 0 and swings to the right for positive
            // angles. Only this circle is added, nothing for an arm.
            out.push_back(Circle(at + Turn({0, -S("length")}, angle), S("radius"), index));
            return;
        }
        case PieceKind::Crusher: {
            const float gap = S("gap"), width = S("width"), period = S("period"), closed = S("closed");
            // Each jaw is as long as the way from the middle to 0.6 beyond the farther of ceiling
            // and floor, so even a jaw shut down to the middle still reaches into the frame.
            const float h = R4(std::max(kCeilingY + 0.6f - at.y, at.y - (kFloorY - 0.6f)));
            const float travel = R4(gap / 2);
            // With period 4 and closed 1, each stroke takes 1.05: the jaws stay open until 0.9,
            // are shut from 1.95 to 2.95 and are open again at 4.
            const float move = 0.35f * (period - closed);
            const float t1 = R4(period - closed - 2 * move), t2 = R4(t1 + move), t3 = R4(t2 + closed);
            const float shut =
                Sample({{0, 0}, {t1, 0}, {t2, travel}, {t3, travel}, {period, 0}}, ClipTime(S("phase"), period, t));
            out.push_back(Box(at + ov::Vec2{0, gap / 2 + h / 2 - shut}, width - 0.1f, h - 0.08f, 0, index));
            out.push_back(Box(at - ov::Vec2{0, gap / 2 + h / 2 - shut}, width - 0.1f, h - 0.08f, 0, index));
            return;
        }
        case PieceKind::SweepLaser: {
            const float period = S("period"), length = S("length");
            const float angle = Swing(period, S("amplitude"), S("centre"), ClipTime(S("phase"), period, t));
            out.push_back(Box(at, kSweepEmitter, kSweepEmitter, angle, index));
            // The beam starts at the emitter's edge, 0.25 from the middle: length 6 covers 0.25 to
            // 6.25 along the angle.
            out.push_back(Box(at + Turn({0.25f + length / 2, 0}, angle), length, 0.12f, angle, index));
            return;
        }
    }
}

float MadeLevelHazards::Distance(const Shape& shape, ov::Vec2 p) {
    // Far enough away that an empty shape is never the nearest.
    if (shape.points.empty()) return 1e9f;
    if (shape.circle) return (p - shape.points[0]).Length() - shape.radius;
    const std::vector<ov::Vec2>& w = shape.points;
    const size_t n = w.size();
    float best = 1e9f;
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const ov::Vec2 a = w[i], b = w[(i + 1) % n];
        const ov::Vec2 ab = b - a;
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        // Where along the edge the nearest point lies, 0 at a and 1 at b; an edge of no length
        // counts as its point a.
        const float f = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, (p - (a + ab * f)).Length());
        // Each edge crossed to the right of p flips inside, so an odd count means inside, for
        // hollow outlines too. The first test also rules out level edges, which would divide by
        // zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -best : best;
}
