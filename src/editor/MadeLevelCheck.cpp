/*
 * Judges whether a level that can be built is also fair to play. It starts from
 * MadeLevel::Problems and goes on only when that list is empty. Each piece is then reduced to the
 * box it can reach, which is held against the player's entry and the space round the ring or door.
 * Last, the section is scanned from left to right for a gap between the pieces that never move;
 * moving ones do not count there.
 */
#include "editor/MadeLevelCheck.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "editor/MadeLevelTemplate.h"

namespace {

// The corridor is 7.8 m high, the tallest opening a section can have.
constexpr float kFloorY = MadeLevel::kMinY, kCeilingY = MadeLevel::kMaxY;
constexpr float kPlayerRadius = 0.31f;
constexpr float kRightWallX = 11.35f;
// Where the player is when a section comes up: at its start in the first, out of the portal in
// the others.
constexpr float kFirstEntryX = -9.0f;
// The ring's catch band (its radius and the player's) and a margin to steer into it.
constexpr float kRingClearance = 0.75f + kPlayerRadius + 0.55f;

struct Box {
    float x0, y0, x1, y1;
    // Strict comparisons, so boxes that only share an edge do not overlap.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Turns about the origin, counterclockwise with y up: (1, 0) by 90 degrees becomes (0, 1).
// Outlines are therefore turned first and moved to the piece's position afterwards.
ov::Vec2 Turned(ov::Vec2 p, float degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c)};
}

/// The outline of a piece that never moves, in section coordinates; empty for the others.
std::vector<ov::Vec2> FixedOutline(const MadePiece& p) {
    std::vector<ov::Vec2> local;
    switch (p.kind) {
        case PieceKind::Wall: {
            const float w = p.Setting("width") / 2, h = p.Setting("height") / 2;
            local = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
            break;
        }
        case PieceKind::Spikes: {
            // Each spike is 1 m wide and the row stands on the piece's position: a count of 3
            // covers -1.5 to 1.5 across and 0 to 0.8 up, before turning.
            const float w = p.Setting("count") / 2;
            local = {{-w, 0}, {w, 0}, {w, 0.8f}, {-w, 0.8f}};
            break;
        }
        case PieceKind::Rock: {
            std::vector<ov::Vec2> out;
            for (ov::Vec2 q : p.points) out.push_back(p.position + q);
            return out;
        }
        default:
            return {};
    }
    std::vector<ov::Vec2> out;
    for (ov::Vec2 q : local) out.push_back(p.position + Turned(q, p.rotation));
    return out;
}

/// A saw that stays where it is: its circle.
bool FixedCircle(const MadePiece& p, ov::Vec2& centre, float& radius) {
    // A saw with path points moves, so it is not fixed. On false, the centre and radius are left
    // untouched.
    if (p.kind != PieceKind::Saw || !p.points.empty()) return false;
    centre = p.position;
    radius = 0.84f * p.Setting("scale");
    return true;
}

Box Around(const std::vector<ov::Vec2>& pts, float margin) {
    // Starts inside out, so the first point sets all four sides. With no points it stays that way
    // and overlaps nothing.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (ov::Vec2 q : pts) {
        b.x0 = std::min(b.x0, q.x), b.y0 = std::min(b.y0, q.y);
        b.x1 = std::max(b.x1, q.x), b.y1 = std::max(b.y1, q.y);
    }
    return {b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
}

/// Everything a piece can touch while it moves, as a box in section coordinates.
Box Reach(const MadePiece& p) {
    const ov::Vec2 at = p.position;
    auto S = [&p](const char* name) { return p.Setting(name); };
    // Boxes the piece's own place and all its path points, then grows the box by half the piece's
    // size. A saw of scale 1 at x = 0 with a point 3 m to the right reaches from -0.84 to 3.84.
    auto along = [&](float halfW, float halfH) {
        std::vector<ov::Vec2> pts = {at};
        for (ov::Vec2 q : p.points) pts.push_back(at + q);
        Box b = Around(pts, 0);
        return Box{b.x0 - halfW, b.y0 - halfH, b.x1 + halfW, b.y1 + halfH};
    };
    switch (p.kind) {
        case PieceKind::Wall:
        case PieceKind::Spikes:
        case PieceKind::Rock:
            return Around(FixedOutline(p), 0);
        case PieceKind::Saw:
            return along(0.84f * S("scale"), 0.84f * S("scale"));
        case PieceKind::MovingBlock:
            return along(0.95f, 0.43f);
        case PieceKind::Debris:
            return along(S("size") / 2, S("size") / 2);
        case PieceKind::LaserGate:
            return {at.x - 0.2f, at.y - S("length") / 2, at.x + 0.2f, at.y + S("length") / 2};
        case PieceKind::RotatingBar: {
            // The square round the full circle, since the bar passes through every direction as it
            // turns.
            const float r = S("length") / 2;
            return {at.x - r, at.y - r, at.x + r, at.y + r};
        }
        case PieceKind::Pendulum: {
            const float r = S("length") + S("radius");
            // The swing is widest at 90 degrees, and a larger amplitude passes through that, so
            // the angle is capped there; the sine of 120 degrees would give too narrow a box. With
            // r = 4 and an amplitude of 30, the side is 2.
            const float side =
                r * static_cast<float>(std::sin(std::min(S("amplitude"), 90.0f) * std::numbers::pi / 180));
            return {at.x - side, at.y - r, at.x + side, at.y};
        }
        case PieceKind::Crusher:
            // Takes the whole height of the corridor, wherever the piece itself is placed.
            return {at.x - S("width") / 2, kFloorY, at.x + S("width") / 2, kCeilingY};
        case PieceKind::SweepLaser: {
            const float r = S("length") + 0.3f;
            return {at.x - r, at.y - r, at.x + r, at.y + r};
        }
    }
    return {at.x, at.y, at.x, at.y};
}

/// The heights a fixed piece covers on the vertical line at X, added to SPANS.
void Slice(const MadePiece& p, float x, std::vector<std::pair<float, float>>& spans) {
    ov::Vec2 c;
    float r = 0;
    if (FixedCircle(p, c, r)) {
        const float dx = x - c.x;
        // Keeps the root below from going negative. With a radius of 1 and dx of 0.6, the saw
        // covers 0.8 above and below its centre.
        if (std::abs(dx) < r) {
            const float h = std::sqrt(r * r - dx * dx);
            spans.push_back({c.y - h, c.y + h});
        }
        return;
    }
    const std::vector<ov::Vec2> outline = FixedOutline(p);
    std::vector<float> crossings;
    for (size_t i = 0; i < outline.size(); ++i) {
        const ov::Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // Counting a corner on the line as left of it keeps the number of crossings even. An edge
        // that runs along the line is skipped too, so the division never meets zero.
        if ((a.x <= x) != (b.x <= x)) crossings.push_back(a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // Between the first and second crossing lies inside the outline, between the second and third
    // outside, and so on: crossings at 1, 2, 4 and 5 give the spans 1 to 2 and 4 to 5. Moving
    // pieces have no outline and add nothing.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) spans.push_back({crossings[i], crossings[i + 1]});
}

/// The tallest opening the fixed pieces leave in the corridor on the line at X, widened by
/// nothing: the player's own size is in the opening the shipped levels keep.
float TallestOpening(const MadeSection& section, float x) {
    std::vector<std::pair<float, float>> spans;
    for (const MadePiece& p : section.pieces) Slice(p, x, spans);
    // The sweep below needs the spans from the lowest start up; FROM is the top of what is covered
    // so far.
    std::sort(spans.begin(), spans.end());
    float best = 0, from = kFloorY;
    for (const auto& [lo, hi] : spans) {
        if (hi <= from) continue;
        // Where spans overlap this difference is negative, and max ignores it. With spans -4.7 to
        // -2 and 0 to 1, the gap between them is 2, and the 2.1 left under the ceiling wins at the
        // end.
        best = std::max(best, std::min(lo, kCeilingY) - from);
        from = std::max(from, hi);
        if (from >= kCeilingY) break;
    }
    return std::max(best, kCeilingY - from);
}

std::string Metres(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

std::vector<MadeProblem> MadeLevelCheck::Problems(const MadeLevel& level) {
    std::vector<MadeProblem> out = level.Problems();
    // The geometry below relies on finite positions and settings within range, so a level that
    // fails the building rules gets only those problems.
    if (!out.empty()) return out;
    const int n = static_cast<int>(level.sections.size());
    for (int k = 1; k <= n; ++k) {
        const MadeSection& s = level.sections[static_cast<size_t>(k - 1)];
        const bool last = k == n;
        const float entry = k == 1 ? kFirstEntryX : MadeLevelTemplate::kExitX;
        // How far the player's front edge gets in the reading time at cruising speed. A piece may
        // not reach left of this at any point of its movement.
        const float earliest = entry + kCruise * kReadingSeconds + kPlayerRadius;
        const float ringX = last ? MadeLevelTemplate::kDoorX : MadeLevelTemplate::kRingX;
        // The space to keep free runs on to the right wall, and 1.61 m above and below the ring:
        // at height -0.8, from -2.41 to 0.81.
        const Box ring{ringX - kRingClearance - 0.5f, s.ringY - kRingClearance, kRightWallX, s.ringY + kRingClearance};
        for (size_t i = 0; i < s.pieces.size(); ++i) {
            const MadePiece& p = s.pieces[i];
            const std::string name = MadePiece::Info(p.kind).name;
            const int index = static_cast<int>(i);
            const Box reach = Reach(p);
            if (reach.x0 < earliest) {
                out.push_back(MadeProblem::Worded(
                    k, index, "reading-time", "EditorProblemReadingTime",
                    "it is reached less than a second after the section comes up; keep it right of {x} m",
                    {{"piece", name}, {"x", Metres(earliest)}}));
            }
            if (reach.Overlaps(ring)) {
                out.push_back(last ? MadeProblem::Worded(k, index, "door-clear", "EditorProblemDoorClear",
                                                         "it stands in the way to the door", {{"piece", name}})
                                   : MadeProblem::Worded(k, index, "ring-clear", "EditorProblemRingClear",
                                                         "it stands in the way to the ring", {{"piece", name}}));
            }
            if (p.kind == PieceKind::LaserGate && p.Setting("period") - p.Setting("on") < kLaserOffSeconds) {
                out.push_back(
                    MadeProblem::Worded(k, index, "laser-off-time", "EditorProblemLaserOffTime",
                                        "it is off for less than {seconds} s of each period, too short to pass",
                                        {{"piece", name}, {"seconds", Metres(kLaserOffSeconds)}}));
            }
        }
        // A way through the fixed walls: at every step across the section an opening as tall as
        // the narrowest of the shipped levels.
        for (float x = -11.9f; x < kRightWallX; x += 0.1f) {
            const float opening = TallestOpening(s, x);
            // The small allowance keeps an opening of exactly the needed height from failing
            // through float rounding.
            if (opening + 1e-4f < kNarrowestOpening) {
                int blocker = -1;
                // Names the first piece in the list that covers this line; others may narrow the
                // opening as well.
                for (size_t i = 0; i < s.pieces.size() && blocker < 0; ++i) {
                    std::vector<std::pair<float, float>> spans;
                    Slice(s.pieces[i], x, spans);
                    if (!spans.empty()) blocker = static_cast<int>(i);
                }
                out.push_back(MadeProblem::Worded(
                    k, blocker, "way-through", "EditorProblemWayThrough",
                    "The fixed pieces leave only {open} m open at {x} m across, less than the {need} m a player needs",
                    {{"open", Metres(opening)}, {"x", Metres(x)}, {"need", Metres(kNarrowestOpening)}}));
                // One report for each section is enough, at the leftmost tight spot, as the
                // neighbouring steps would mostly repeat it.
                break;
            }
        }
    }
    return out;
}
