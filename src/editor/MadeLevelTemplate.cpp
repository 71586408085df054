/*
 * Writes a made level as the JSON text of a level template. Write goes through the sections from
 * the chosen one on, gives each a SectionWriter of its own and joins the child objects it
 * collects, in the order they were added. Piece turns a placed piece into an instance of a shared
 * obstacle template, with overrides built from its settings. The small functions at the top return
 * pieces of JSON text that the larger ones paste together, so brackets and commas are balanced by
 * hand.
 */
#include "editor/MadeLevelTemplate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string_view>
#include <vector>

#include "data/JsonView.h"

// The pieces are written as the shipped levels' builder writes them (tools/levels/prefabs.py and
// build_levels.py): sizes and clips of the shared obstacle templates overridden per instance.
namespace {

constexpr double kFloorY = -4.7, kCeilingY = 3.1, kFloorDepth = 5.5, kCeilingDepth = 6.5, kRightWallX = 11.35;
constexpr double kRingRadius = 0.75, kFinalRingRadius = 1.0, kRingPictureEdge = 131.0 / 128.0;
constexpr double kLaserDim = 0.35, kSpikeTipY = 0.8, kSpikeBaseY = 0.17;

double R4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Prints at most four decimals without trailing zeros: 2.5 gives "2.5" and 100 gives "100". The
// decimal point stops the loop, so zeros before it stay.
std::string Num(double v) {
    v = R4(v);
    if (v == 0) v = 0;  // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string Pair(double a, double b) { return "[" + Num(a) + ", " + Num(b) + "]"; }

std::string Points(const std::vector<std::pair<double, double>>& pts) {
    std::string s = "[";
    for (size_t i = 0; i < pts.size(); ++i) s += (i ? ", " : "") + Pair(pts[i].first, pts[i].second);
    return s + "]";
}

std::string Str(const std::string& s) { return ov::JsonQuote(s); }

/// A child instance of TEMPLATE named NAME at (X, Y), with ROTATION and SCALE when they are not
/// the identity, and OVERRIDES (JSON object text, may be empty).
std::string Instance(const char* tpl, const std::string& name, double x, double y, const std::string& overrides,
                     double rotation = 0, double scale = 1) {
    std::string t = "{\"position\": " + Pair(x, y);
    if (rotation != 0) t += ", \"rotation\": " + Num(rotation);
    if (scale != 1) t += ", \"scale\": " + Num(scale);
    t += "}";
    std::string s = "{\"template\": \"" + std::string(tpl) + "\", \"name\": " + Str(name) + ", \"transform\": " + t;
    if (!overrides.empty()) s += ", \"overrides\": " + overrides;
    return s + "}";
}

std::string Keys2(const std::vector<std::pair<double, double>>& keys) { return Points(keys); }

std::string Keys3(const std::vector<std::array<double, 3>>& keys) {
    std::string s = "[";
    for (size_t i = 0; i < keys.size(); ++i) {
        s += (i ? ", " : "") + std::string("[") + Num(keys[i][0]) + ", " + Num(keys[i][1]) + ", " + Num(keys[i][2]) +
             "]";
    }
    return s + "]";
}

std::string Track(const char* target, const char* property, const std::string& keys) {
    return "{\"target\": \"" + std::string(target) + "\", \"property\": \"" + property + "\", \"keys\": " + keys + "}";
}

// Each clip loops, so a track whose last value differs from its first jumps at the seam, as the
// laser's alpha does from 0 back to 1.
std::string Clip(double duration, const std::vector<std::string>& tracks) {
    std::string s = "{\"duration\": " + Num(duration) + ", \"loop\": true, \"tracks\": [";
    for (size_t i = 0; i < tracks.size(); ++i) s += (i ? ", " : "") + tracks[i];
    return s + "]}";
}

// Returns one member without braces around it, so that callers can append overrides of child
// objects after it. PHASE becomes stateTime, the place in the clip to start from.
std::string AnimatorOverride(const char* state, const std::string& clip, double phase) {
    return "\"\": {\"components\": {\"Animator\": {\"states\": [{\"name\": \"" + std::string(state) +
           "\", \"clip\": " + clip + "}], \"stateTime\": " + Num(phase) + "}}}";
}

// The beam is in place from 0 to ON and away until PERIOD; in the last WARN of the cycle the
// warning line flickers. With period 3 and on 1 the beam is there from 0 to 1, and from 2.55 four
// flashes of 0.1125 each lead up to its return at 3.
std::string LaserClip(double period, double on, double warn = 0.45) {
    const double off = -400.0;
    std::vector<std::pair<double, double>> warnKeys = {{0, kLaserDim}, {period - warn, kLaserDim}};
    const int n = 4;
    for (int i = 0; i < n; ++i) {
        const double t0 = period - warn + warn * i / n;
        warnKeys.push_back({t0, 0.95});
        warnKeys.push_back({t0 + warn / n / 2, 0.5});
    }
    warnKeys.push_back({period, kLaserDim});
    // Two position keys at one time make the beam jump with no travel between. Moving it 400
    // units, and not just fading it, takes its collider away along with its picture.
    return Clip(period, {Track("Beam", "position",
                               Keys3({{0, 0, 0}, {on, 0, 0}, {on, 0, off}, {period, 0, off}, {period, 0, 0}})),
                         Track("Beam", "alpha", Keys2({{0, 1}, {on - 0.001, 1}, {on, 0}, {period, 0}})),
                         Track("Warn", "alpha", Keys2(warnKeys))});
}

// Samples one sine wave, rising first and ending back at CENTRE so that the loop closes. With
// period 4, amplitude 60, centre 0 and 24 steps, key 6 is 60 at time 1, key 12 is 0 at 2 and key
// 18 is -60 at 3.
std::string SwingClip(double period, double amplitude, double centre = 0, int keys = 24) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i <= keys; ++i) {
        pts.push_back({period * i / keys, centre + amplitude * std::sin(2 * std::numbers::pi * i / keys)});
    }
    return Clip(period, {Track("Arm", "rotation", Keys2(pts))});
}


std::vector<std::pair<double, double>> Offsets(const MadePiece& p) {
    std::vector<std::pair<double, double>> out;
    for (ov::Vec2 q : p.points) out.push_back({q.x, q.y});
    return out;
}

std::string Follower(const MadePiece& p, double speed, double distance, bool withDistance) {
    std::string s = "\"SplineFollower\": {\"points\": " + Points(Offsets(p)) + ", \"speed\": " + Num(speed) +
                    ", \"wrapMode\": \"PingPong\"";
    if (withDistance) s += ", \"distance\": " + Num(distance);
    return s + "}";
}

/// Folds a phase into its period.
double Phase(double phase, double period) { return std::fmod(phase, period); }


// Collects the children of one section as JSON objects. It keeps a reference to the dress, which
// must live as long as the writer. The name counts start afresh with each writer, so numbered
// names are distinct within a section but repeat between sections.
class SectionWriter {
public:
    SectionWriter(const WorldDress& dress) : dress_(dress) {}
    std::vector<std::string> children;

    // Counts each kind from 1. Write adds the ceiling, floor and right wall first, so they are
    // Wall1 to Wall3 and the first wall piece is Wall4.
    std::string Name(const char* kind) {
        int& n = counts_[kind];
        return std::string(kind) + std::to_string(++n);
    }

    // Takes the lower left and upper right corners as they are before turning, and turns the block
    // about its centre. The picture and the collider get the same size.
    void Wall(double x0, double y0, double x1, double y1, double rotation = 0) {
        const std::string size = Pair(x1 - x0, y1 - y0);
        children.push_back(Instance("Prefabs/Obstacles/Wall", Name("Wall"), (x0 + x1) / 2, (y0 + y1) / 2,
                                    "{\"\": {\"components\": {\"SpriteRenderer\": {\"size\": " + size +
                                        ", \"sprite\": " + Str(dress_.wallSprite) +
                                        "}, \"BoxCollider2D\": {\"size\": " + size + "}}}}",
                                    rotation));
    }

    void Piece(const MadePiece& p) {
        const double x = p.position.x, y = p.position.y;
        auto S = [&p](const char* name) { return static_cast<double>(p.Setting(name)); };
        switch (p.kind) {
            case PieceKind::Wall:
                Wall(x - S("width") / 2, y - S("height") / 2, x + S("width") / 2, y + S("height") / 2, p.rotation);
                break;
            case PieceKind::Rock: {
                // The instance is placed at the mean of the corners and the outline is written
                // around it, which leaves the rock where it was. Corners (0, 0), (4, 0) and (2, 3)
                // have the mean (2, 1) and become (-2, -1), (2, -1) and (0, 2). The mean divides
                // by the number of points, so a rock needs at least one.
                double cx = 0, cy = 0;
                for (ov::Vec2 q : p.points) cx += q.x, cy += q.y;
                cx /= static_cast<double>(p.points.size());
                cy /= static_cast<double>(p.points.size());
                std::vector<std::pair<double, double>> local;
                for (ov::Vec2 q : p.points) local.push_back({q.x - cx, q.y - cy});
                const std::string pts = Points(local);
                children.push_back(Instance("Prefabs/Obstacles/Rock", Name("Rock"), x + cx, y + cy,
                                            "{\"\": {\"components\": {\"SpriteShape\": {\"points\": " + pts +
                                                ", \"fillColor\": " + Str(dress_.rockFill) + ", \"edgeColor\": " +
                                                Str(dress_.rockEdge) + ", \"edgeWidth\": " + Num(dress_.rockEdgeWidth) +
                                                "}, \"PolygonCollider2D\": {\"points\": " + pts + "}}}}"));
                break;
            }
            case PieceKind::Spikes: {
                const int count = static_cast<int>(std::lround(S("count")));
                children.push_back(Instance(
                    "Prefabs/Obstacles/Spikes", Name("Spikes"), x, y,
                    "{\"\": {\"components\": {\"SpriteRenderer\": {\"size\": " + Pair(count, 1) +
                        ", \"sprite\": " + Str(dress_.spikeSprite) + "}, \"PolygonCollider2D\": {\"points\": " +
                        Points(MadeLevelTemplate::SpikeOutline(count)) + "}}}}",
                    p.rotation));
                break;
            }
            case PieceKind::Saw:
                children.push_back(
                    Instance("Prefabs/Obstacles/Saw", Name("Saw"), x, y,
                             p.points.empty() ? std::string()
                                              : "{\"\": {\"components\": {" + Follower(p, S("speed"), 0, false) + "}}}",
                             0, S("scale")));
                break;
            case PieceKind::MovingBlock: {
                // The box starts at (0, 0), so the block's own position counts towards the path's
                // extent. A path through (1, 4) is 1 wide and 4 high and takes moving_block_v;
                // equal sides take moving_block.
                double dx = 0, dy = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
                for (ov::Vec2 q : p.points) {
                    minX = std::min<double>(minX, q.x), maxX = std::max<double>(maxX, q.x);
                    minY = std::min<double>(minY, q.y), maxY = std::max<double>(maxY, q.y);
                }
                dx = maxX - minX, dy = maxY - minY;
                const char* sprite = dy > dx ? "Sprites/Game/moving_block_v" : "Sprites/Game/moving_block";
                children.push_back(Instance("Prefabs/Obstacles/MovingBlock", Name("MovingBlock"), x, y,
                                            "{\"\": {\"components\": {" + Follower(p, S("speed"), S("distance"), true) +
                                                ", \"SpriteRenderer\": {\"sprite\": \"" + sprite + "\"}}}}"));
                break;
            }
            case PieceKind::LaserGate: {
                const double length = S("length"), period = S("period");
                // The beam is 0.5 shorter than the gate but at least 0.5 long: length 4 gives a
                // beam of 3.5 with emitters at 2 and -2, length 0.8 a beam of 0.5.
                const double beam = std::max(length - 0.5, 0.5), half = length / 2;
                children.push_back(
                    Instance("Prefabs/Obstacles/LaserGate", Name("LaserGate"), x, y,
                             "{" + AnimatorOverride("Blink", LaserClip(period, S("on")), Phase(S("phase"), period)) +
                                 ", \"Warn\": {\"components\": {\"SpriteRenderer\": {\"size\": " + Pair(beam, 0.12) +
                                 "}}}, \"Beam\": {\"components\": {\"SpriteRenderer\": {\"size\": " + Pair(beam, 0.25) +
                                 "}, \"BoxCollider2D\": {\"size\": " + Pair(beam, 0.12) +
                                 "}}}, \"EmitterTop\": {\"transform\": {\"position\": " + Pair(0, half) +
                                 "}}, \"EmitterBottom\": {\"transform\": {\"position\": " + Pair(0, -half) + "}}}"));
                break;
            }
            case PieceKind::RotatingBar: {
                // The arm's written rotation matches where the clip stands at its starting phase.
                // Phase 5 in a period of 4 folds to 1, and with 2 turns the arm starts at 360 * 2
                // * 1 / 4 = 180 degrees.
                const double period = S("period"), turns = S("turns"), phase = Phase(S("phase"), period);
                const double length = S("length");
                const std::string clip =
                    Clip(period, {Track("Arm", "rotation", Keys2({{0, 0}, {period, 360.0 * turns}}))});
                children.push_back(Instance(
                    "Prefabs/Obstacles/RotatingBar", Name("RotatingBar"), x, y,
                    "{" + AnimatorOverride("Spin", clip, phase) +
                        ", \"Arm\": {\"transform\": {\"rotation\": " + Num(360.0 * turns * phase / period) +
                        "}}, \"Arm/Bar\": {\"components\": {\"SpriteRenderer\": {\"size\": " + Pair(length, 0.5) +
                        "}, \"BoxCollider2D\": {\"size\": " + Pair(length - 0.04, 0.42) + "}}}}"));
                break;
            }
            case PieceKind::Pendulum: {
                const double length = S("length"), radius = S("radius"), period = S("period");
                const double amplitude = S("amplitude"), phase = Phase(S("phase"), period);
                // The collider's circle is 0.84 of the blade picture's width: radius 0.42 gives a
                // picture 1 wide.
                const double blade = 2 * radius / 0.84;
                children.push_back(
                    Instance("Prefabs/Obstacles/Pendulum", Name("Pendulum"), x, y,
                             "{" + AnimatorOverride("Swing", SwingClip(period, amplitude), phase) +
                                 ", \"Arm\": {\"transform\": {\"rotation\": " +
                                 Num(amplitude * std::sin(2 * std::numbers::pi * phase / period)) +
                                 "}}, \"Arm/Rod\": {\"transform\": {\"position\": " + Pair(0, -length / 2) +
                                 "}, \"components\": {\"SpriteRenderer\": {\"size\": " + Pair(length, 0.25) +
                                 "}}}, \"Arm/Bob\": {\"transform\": {\"position\": " + Pair(0, -length) +
                                 "}, \"components\": {\"CircleCollider2D\": {\"radius\": " + Num(radius) +
                                 "}}}, \"Arm/Bob/Blade\": {\"components\": {\"SpriteRenderer\": {\"size\": " +
                                 Pair(blade, blade) + "}}}}"));
                break;
            }
            case PieceKind::Crusher: {
                const double gap = S("gap"), width = S("width"), period = S("period"), closed = S("closed");
                // Both jaws are as tall as the longer way from Y to 0.6 past the ceiling or the
                // floor, so their outer ends stay outside the room even when shut. At y 0 the ways
                // are 3.7 and 5.3, so h is 5.3 and the shut lower jaw reaches from 0 to -5.3, past
                // the floor at -4.7.
                const double reach = std::max(kCeilingY + 0.6 - y, y - (kFloorY - 0.6));
                const double travel = R4(gap / 2), h = R4(reach);
                // Closing and opening each take 35% of the time not spent shut, and waiting open
                // the other 30%. With period 4 and closed 1, move is 1.05: the jaws wait until
                // 0.9, meet at 1.95, part from 2.95 and are open again at 4.
                const double move = 0.35 * (period - closed);
                const double t1 = R4(period - closed - 2 * move), t2 = R4(t1 + move), t3 = R4(t2 + closed);
                const std::string clip = Clip(
                    period, {Track("Top", "position",
                                   Keys3({{0, 0, 0}, {t1, 0, 0}, {t2, 0, -travel}, {t3, 0, -travel}, {period, 0, 0}})),
                             Track("Bottom", "position",
                                   Keys3({{0, 0, 0}, {t1, 0, 0}, {t2, 0, travel}, {t3, 0, travel}, {period, 0, 0}}))});
                const std::string size = Pair(width, h), col = Pair(width - 0.1, h - 0.08);
                const std::string ppu = Num(128 / width);
                children.push_back(
                    Instance("Prefabs/Obstacles/Crusher", Name("Crusher"), x, y,
                             "{" + AnimatorOverride("Crush", clip, Phase(S("phase"), period)) +
                                 ", \"Top/Jaw\": {\"transform\": {\"position\": " + Pair(0, gap / 2 + h / 2) +
                                 "}, \"components\": {\"SpriteRenderer\": {\"size\": " + size +
                                 ", \"pixelsPerUnit\": " + ppu + "}, \"BoxCollider2D\": {\"size\": " + col +
                                 "}}}, \"Bottom/Jaw\": {\"transform\": {\"position\": " + Pair(0, -gap / 2 - h / 2) +
                                 "}, \"components\": {\"SpriteRenderer\": {\"size\": " + size +
                                 ", \"pixelsPerUnit\": " + ppu + "}, \"BoxCollider2D\": {\"size\": " + col + "}}}}"));
                break;
            }
            case PieceKind::SweepLaser: {
                const double length = S("length"), period = S("period"), amplitude = S("amplitude");
                // The arm swings about CENTRE as the pendulum's does about 0, and its written
                // rotation again follows the phase. The beam starts 0.25 out from the pivot:
                // length 5 puts its middle at 2.75 and its end at 5.25.
                const double centre = S("centre"), phase = Phase(S("phase"), period);
                children.push_back(
                    Instance("Prefabs/Obstacles/SweepLaser", Name("SweepLaser"), x, y,
                             "{" + AnimatorOverride("Sweep", SwingClip(period, amplitude, centre), phase) +
                                 ", \"Arm\": {\"transform\": {\"rotation\": " +
                                 Num(centre + amplitude * std::sin(2 * std::numbers::pi * phase / period)) +
                                 "}}, \"Arm/Beam\": {\"transform\": {\"position\": " + Pair(0.25 + length / 2, 0) +
                                 "}, \"components\": {\"SpriteRenderer\": {\"size\": " + Pair(length, 0.25) +
                                 "}, \"BoxCollider2D\": {\"size\": " + Pair(length, 0.12) + "}}}}"));
                break;
            }
            case PieceKind::Debris: {
                const std::string pts = Points(MadeLevelTemplate::LumpOutline(p));
                children.push_back(Instance("Prefabs/Obstacles/Debris", Name("Debris"), x, y,
                                            "{\"\": {\"components\": {\"SpriteShape\": {\"points\": " + pts +
                                                "}, \"PolygonCollider2D\": {\"points\": " + pts + "}, " +
                                                Follower(p, S("speed"), S("distance"), true) + "}}}"));
                break;
            }
        }
    }

    void Ring(double x, double y, int sectionId, bool final) {
        const double radius = final ? kFinalRingRadius : kRingRadius;
        // The picture is the collider's diameter divided by the edge factor: radius 0.75 gives 1.5
        // / (131 / 128) = 1.4656. The hole is three quarters of that rounded size, 1.0992.
        const double size = 2 * radius / kRingPictureEdge, hole = R4(R4(size) * 0.75);
        // A ring that is not the last carries a camera shift of one section width, the spacing at
        // which Write sets the sections; the final one carries 0.
        children.push_back(Instance(
            "Prefabs/Level/Parts/CheckPoint", "CheckPoint", x, y,
            "{\"\": {\"components\": {\"CircleCollider2D\": {\"radius\": " + Num(radius) +
                "}, \"CheckPoint\": {\"sectionId\": " + std::to_string(sectionId) +
                ", \"isFinal\": " + (final ? "true" : "false") + ", \"addCameraPos\": [" +
                (final ? "0" : Num(MadeLevelTemplate::kSectionWidth)) +
                ", 0, 0]}}}, \"Ring\": {\"components\": {\"SpriteRenderer\": {\"size\": " + Pair(size, size) +
                "}}}, \"BlackHole\": {\"components\": {\"SpriteRenderer\": {\"size\": " + Pair(hole, hole) + "}}}}"));
    }

private:
    const WorldDress& dress_;
    std::map<std::string, int> counts_;
};

}  // namespace

// Walks the outline counter-clockwise from the lower left corner: the base, the right side, the
// teeth from right to left, the left side. Each spike is one unit wide with two teeth, so there
// are 6 * count + 4 points; a single spike has its tips at x 0.25 and -0.25.
std::vector<std::pair<double, double>> MadeLevelTemplate::SpikeOutline(int count) {
    const double left = -count / 2.0;
    std::vector<std::pair<double, double>> pts = {{left, 0.02}, {-left, 0.02}};
    for (int i = count - 1; i >= 0; --i) {
        const double x = left + i;
        for (auto [a, tip, b] : {std::array<double, 3>{0.56, 0.75, 0.94}, std::array<double, 3>{0.06, 0.25, 0.44}}) {
            pts.push_back({x + b, kSpikeBaseY});
            pts.push_back({x + tip, kSpikeTipY});
            pts.push_back({x + a, kSpikeBaseY});
        }
    }
    // Belongs between the lower right corner and the first tooth; added at the end it would make
    // the outline cross itself.
    pts.insert(pts.begin() + 2, {-left, kSpikeBaseY});
    pts.push_back({left, kSpikeBaseY});
    return pts;
}

/// A lump's outline: seven corners, jittered by a hash of where it stands so that two lumps
/// placed apart look apart and the same level always looks the same.
std::vector<std::pair<double, double>> MadeLevelTemplate::LumpOutline(const MadePiece& p) {
    const double size = p.Setting("size");
    // Positions count in hundredths, so lumps at x 1.231 and 1.234 with the same y get the same
    // jitter. Unsigned arithmetic wraps, which keeps negative positions and overflow well defined.
    unsigned h = static_cast<unsigned>(std::lround(p.position.x * 100)) * 73856093u ^
                 static_cast<unsigned>(std::lround(p.position.y * 100)) * 19349663u;
    auto next = [&h]() {
        // Dropping the low 8 bits leaves 24, and dividing by 2^24 gives a value from 0 up to but
        // not including 1.
        h = h * 1664525u + 1013904223u;
        return (h >> 8) / static_cast<double>(1u << 24);
    };
    std::vector<std::pair<double, double>> pts;
    const int corners = 7;
    for (int i = 0; i < corners; ++i) {
        // Corners stand about 0.898 radians apart and shift by at most 0.2, so they keep their
        // order and the outline cannot cross itself. The angle draws before the radius; swapping
        // the two would reshape the lumps of existing levels.
        const double a = 2 * std::numbers::pi * i / corners + (next() * 0.4 - 0.2);
        const double rad = size / 2 * (0.78 + 0.22 * next());
        pts.push_back({R4(rad * std::cos(a)), R4(rad * std::sin(a))});
    }
    return pts;
}

std::string MadeLevelTemplate::Write(const MadeLevel& level, const WorldDress& dress, int from) {
    const int total = static_cast<int>(level.sections.size());
    // A FROM outside the level goes to the nearest section: with 4 sections, 0 becomes 1 and 9
    // becomes 4. The level needs at least one section, since std::clamp needs a lower bound no
    // higher than the upper.
    from = std::clamp(from, 1, total);
    const int n = total - from + 1;
    std::string out = "{\"name\": \"MadeLevel\", \"components\": [{\"type\": \"LevelController\", \"totalSections\": " +
                      std::to_string(n) + ", \"door\": \"Section" + std::to_string(n) +
                      "/Door\", \"title\": " + Str(level.name) + "}], \"children\": [";
    // A flight from a later section is written as a level of that section and those after it,
    // numbered from 1, the first entered through its portal as the ring before it leaves the player.
    for (int k = 1; k <= n; ++k) {
        // In a level of 5 flown from section 3, n is 3 and k = 1, 2, 3 takes sections 3, 4 and 5.
        const int source = from + k - 1;
        const MadeSection& section = level.sections[static_cast<size_t>(source - 1)];
        const bool last = k == n;
        SectionWriter w(dress);
        w.children.push_back(dress.backdrop);
        if (source > 1) {
            // The player comes in at the height of the ring just passed: for section 3 that is the
            // ring of section 2, at index 1. The level's own first section has no ring before it,
            // so it gets neither portal nor flight start.
            const double entry = level.sections[static_cast<size_t>(source - 2)].ringY;
            w.children.push_back(
                "{\"template\": \"Prefabs/Level/Parts/Portal\", \"name\": \"Portal\", \"transform\": "
                "{\"position\": " +
                Pair(kExitX, entry) + "}}");
            if (k == 1)
                w.children.push_back("{\"name\": \"FlightStart\", \"transform\": {\"position\": " +
                                     Pair(kEntryX, entry) + "}, \"components\": [{\"type\": \"FlightStart\"}]}");
        }
        // The ceiling block spans y 3.1 to 9.6 and the floor block -10.2 to -4.7; the right wall,
        // 1.4 thick, fills the height between them.
        w.Wall(-12.5, kCeilingY, 12.5, kCeilingY + kCeilingDepth);
        w.Wall(-12.5, kFloorY - kFloorDepth, 12.5, kFloorY);
        w.Wall(kRightWallX, kFloorY, kRightWallX + 1.4, kCeilingY);
        for (const MadePiece& p : section.pieces) w.Piece(p);
        if (last) {
            w.Ring(kDoorX, section.ringY, k, true);
            w.children.push_back(
                "{\"template\": \"Prefabs/Level/Parts/Door\", \"name\": \"Door\", \"transform\": "
                "{\"position\": " +
                Pair(kDoorX, section.ringY) + "}}");
        } else {
            w.Ring(kRingX, section.ringY, k, false);
        }
        // Sections are placed by their new number, so the first stands at x 0 whichever section
        // the flight starts from, and it alone is written as active. The name must keep the form
        // that the controller's door path uses above.
        out += (k > 1 ? ", " : "") + std::string("{\"name\": \"Section") + std::to_string(k) +
               "\", \"active\": " + (k == 1 ? "true" : "false") +
               ", \"transform\": {\"position\": " + Pair(kSectionWidth * (k - 1), kCameraY) +
               "}, \"components\": [{\"type\": \"Rigidbody2D\", \"bodyType\": \"Static\"}], \"children\": [";
        for (size_t i = 0; i < w.children.size(); ++i) out += (i ? ", " : "") + w.children[i];
        out += "]}";
    }
    return out + "]}";
}
