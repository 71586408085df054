/*
 * Checks outlines and cuts them into convex pieces that Box2D takes without an assert. Decompose
 * refuses bad input first, then turns the ring counter-clockwise, drops nearly straight corners
 * and either keeps it whole or clips it into triangles and merges these again. Each piece must
 * then pass a rehearsal of Box2D's own hull building. The helpers work on indices into one ring
 * and count on its counter-clockwise order. CheckChain is the lighter test for open lines.
 */
#include "physics/PolygonDecomposition.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>

namespace ov {

// The limits here must equal Box2D's, or a piece passed below could still trip its asserts.
static_assert(PolygonDecomposition::kLinearSlop == b2_linearSlop);
static_assert(PolygonDecomposition::kMaxVertices == b2_maxPolygonVertices);

namespace {

// Twice the signed area of triangle o, a, b: above 0 when b lies left of the line from o to a.
// With (0,0), (1,0) and (0,1) it is 1. The floats are widened before subtracting, to lose less to
// rounding.
double Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double Dist2(Vec2 a, Vec2 b) {
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// The sign gives the winding: a unit square is 1 counter-clockwise and -1 clockwise. Parts of a
// crossing outline can cancel out.
double SignedArea(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % n];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return a * 0.5;
}

bool AllFinite(const std::vector<Vec2>& p) {
    return std::all_of(p.begin(), p.end(), [](Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); });
}

// Only a bounding box test, so P must already be known to lie on the line through a and b.
// SegmentsMeet asks only when the cross product is 0.
bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

int Sign(double v) { return (v > 0) - (v < 0); }

// Closed segments meet (touching counts: a polygon may not touch itself either).
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const int o1 = Sign(Cross(a, b, c)), o2 = Sign(Cross(a, b, d));
    const int o3 = Sign(Cross(c, d, a)), o4 = Sign(Cross(c, d, b));
    // Each segment has its ends on different sides of the other's line. The tests after this catch
    // collinear segments that overlap or touch.
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
           (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

// Needs a counter-clockwise triangle; a point on the border counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Corners whose turn is too slight to matter would make sliver ears; they are dropped first.
void DropStraightCorners(std::vector<Vec2>& p) {
    // The cross product is both edge lengths times the sine of the turn, so this limit does not
    // depend on size. For edges of 2 and 3 the corner goes at 0.0006 or less.
    constexpr double kSine = 1e-4;
    bool changed = true;
    while (changed && p.size() > 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() > 3; ++i) {
            const Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            const double lens = std::sqrt(Dist2(a, b) * Dist2(b, c));
            if (std::fabs(Cross(a, b, c)) <= kSine * lens) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // Dropping a corner changes the turn at both neighbours, so the scan starts over.
                break;
            }
        }
    }
}

// Looks only at the turn of each corner, so the outline must not cross itself: a five-pointed star
// drawn in one stroke turns left everywhere and would pass.
bool IsConvexCcw(const std::vector<Vec2>& p) {
    constexpr double kSlack = 1e-6;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        const double lens = std::sqrt(Dist2(a, b) * Dist2(b, c));
        if (Cross(a, b, c) < -kSlack * lens) return false;
    }
    return true;
}

using Piece = std::vector<int>;

// Cuts off one ear at a time until three corners remain, so 5 corners give 3 triangles. It needs a
// simple counter-clockwise ring, and returns false when a full pass finds no ear, with the
// triangles so far left in the output.
bool EarClip(const std::vector<Vec2>& v, std::vector<Piece>& triangles) {
    std::vector<int> ring(v.size());
    for (size_t i = 0; i < v.size(); ++i) ring[i] = static_cast<int>(i);
    while (ring.size() > 3) {
        const size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            // A straight or inward corner cannot be an ear.
            if (Cross(v[ia], v[ib], v[ic]) <= 0) continue;
            bool blocked = false;
            for (int j : ring) {
                if (j == ia || j == ib || j == ic) continue;
                // A corner inside or on the ear means the cut from ic to ia could cross or touch
                // the rest of the outline.
                if (InTriangle(v[j], v[ia], v[ib], v[ic])) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            triangles.push_back({ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return false;
    }
    triangles.push_back(ring);
    return true;
}

// Joins P and Q across their shared edge when the union stays convex and small enough.
bool TryMerge(const std::vector<Vec2>& v, const Piece& p, const Piece& q, Piece& out) {
    // Both pieces run counter-clockwise, so a shared edge goes from a to b in P and from b to a in
    // Q.
    for (size_t i = 0; i < p.size(); ++i) {
        const int a = p[i], b = p[(i + 1) % p.size()];
        for (size_t j = 0; j < q.size(); ++j) {
            if (q[j] != b || q[(j + 1) % q.size()] != a) continue;
            // The two shared corners count once: two triangles make 3 + 3 - 2 = 4 corners.
            if (p.size() + q.size() - 2 > static_cast<size_t>(PolygonDecomposition::kMaxVertices)) return false;
            Piece u;
            // P from b round to a, then Q's corners strictly between a and b.
            for (size_t k = 0; k < p.size(); ++k) u.push_back(p[(i + 1 + k) % p.size()]);
            // Starting at 2 skips b and a, which P already gave. P {0,1,2} and Q {0,2,3} share the
            // edge 2-0 and join to {0,1,2,3}.
            for (size_t k = 2; k < q.size(); ++k) u.push_back(q[(j + k) % q.size()]);
            std::vector<Vec2> pts;
            for (int idx : u) pts.push_back(v[idx]);
            if (!IsConvexCcw(pts)) return false;
            out = std::move(u);
            return true;
        }
    }
    return false;
}

// Takes the first pair that fits and starts over, since a grown piece has new neighbours. Each
// merge removes one piece, so the loop ends; the result depends on the order and need not be the
// fewest pieces.
void MergeGreedily(const std::vector<Vec2>& v, std::vector<Piece>& pieces) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                Piece u;
                if (TryMerge(v, pieces[i], pieces[j], u)) {
                    pieces[i] = std::move(u);
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        }
    }
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

bool PolygonDecomposition::IsAcceptedByBox2D(const std::vector<Vec2>& piece) {
    // The same steps as b2PolygonShape::Set and ComputeCentroid, which assert where we return.
    if (piece.size() < 3 || piece.size() > static_cast<size_t>(kMaxVertices) || !AllFinite(piece)) return false;
    // At most kMaxVertices points: fixed arrays, as Box2D's own, and no allocation a piece.
    b2Vec2 ps[kMaxVertices];
    int n = 0;
    for (Vec2 p : piece) {
        const b2Vec2 v(p.x, p.y);
        bool unique = true;
        for (int k = 0; k < n; ++k)
            if (b2DistanceSquared(v, ps[k]) < ((0.5f * b2_linearSlop) * (0.5f * b2_linearSlop))) unique = false;
        // Points closer than half the slop to a kept one are welded away, so n can be below the
        // piece's size.
        if (unique) ps[n++] = v;
    }
    if (n < 3) return false;
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        // The rightmost point, the lowest on a tie, is sure to be a hull corner.
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) i0 = i, x0 = x;
    }
    b2Vec2 hull[kMaxVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m >= n) return false;  // would not close: numerically lost
        hull[m++] = ps[ih];
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - hull[m - 1], w = ps[j] - hull[m - 1];
            const float c = b2Cross(r, w);
            // A point to the right of the current candidate replaces it, which makes the hull
            // counter-clockwise. On a tie in direction the farther point wins, so points in the
            // middle of a side drop out.
            if (c < 0.0f) ie = j;
            if (c == 0.0f && w.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return false;
    for (int i = 0; i < m; ++i) {
        const b2Vec2 e = hull[(i + 1) % m] - hull[i];
        // Written as a negated comparison so that a NaN length is refused too.
        if (!(e.LengthSquared() > b2_epsilon * b2_epsilon)) return false;
    }
    float area = 0;
    const b2Vec2 s = hull[0];
    for (int i = 0; i < m; ++i) {
        const b2Vec2 e1 = hull[i] - s, e2 = (i + 1 < m ? hull[i + 1] : hull[0]) - s;
        area += 0.5f * b2Cross(e1, e2);
    }
    // A piece may have half the area that Decompose asks of the whole outline.
    return area > b2_epsilon && area >= kMinArea * 0.5f;
}

// On failure pieces is empty and error holds the reason. On success the pieces are
// counter-clockwise, whichever way the outline ran.
bool PolygonDecomposition::Decompose(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces,
                                     std::string& error) {
    pieces.clear();
    if (!AllFinite(outline)) {
        error = "a point is not a finite number";
        return false;
    }
    // Used only for the count; the ring is built from the outline itself, so a point repeated in a
    // row is refused as a too short edge.
    std::vector<Vec2> distinct;
    for (Vec2 p : outline) {
        const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](Vec2 q) {
            return Dist2(p, q) < 0.25 * kLinearSlop * kLinearSlop;
        });
        if (!seen) distinct.push_back(p);
    }
    if (distinct.size() < 3) {
        error = "fewer than 3 distinct points (" + std::to_string(distinct.size()) + ")";
        return false;
    }
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const double len = std::sqrt(Dist2(outline[i], outline[(i + 1) % n]));
        if (len < kLinearSlop) {
            error = "edge " + std::to_string(i) + " is " + Num(len) + " m long, under the " + Num(kLinearSlop) +
                    " m minimum";
            return false;
        }
    }
    std::vector<Vec2> ring = outline;
    const double area = SignedArea(ring);
    size_t far = 0;
    for (size_t i = 1; i < n; ++i)
        if (Dist2(ring[0], ring[i]) > Dist2(ring[0], ring[far])) far = i;
    const double span2 = Dist2(ring[0], ring[far]);
    // The cross product is the span times the distance from the baseline, so this allows a
    // millionth of the span: 0.00001 m on an outline 10 m across.
    const bool collinear = std::all_of(ring.begin(), ring.end(), [&](Vec2 p) {
        return std::fabs(Cross(ring[0], ring[far], p)) <= 1e-6 * span2;
    });
    if (collinear) {
        error = "zero area: the points are collinear";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
            if (SegmentsMeet(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) {
                error = "self-intersecting outline (edges " + std::to_string(i) + " and " + std::to_string(j) +
                        " cross or touch)";
                return false;
            }
        }
    }
    // Comes after the crossing test because a figure of eight can have zero signed area, and is
    // better reported as crossing itself.
    if (std::fabs(area) < kMinArea) {
        error = "zero area (" + Num(std::fabs(area)) + " m2): the outline is too thin";
        return false;
    }
    // Reversed only now, so the edge numbers in the errors above follow the caller's order.
    if (area < 0) std::reverse(ring.begin(), ring.end());
    DropStraightCorners(ring);
    std::vector<Piece> parts;
    // A convex outline with too many corners is clipped and merged as well.
    if (ring.size() <= static_cast<size_t>(kMaxVertices) && IsConvexCcw(ring)) {
        Piece all(ring.size());
        for (size_t i = 0; i < ring.size(); ++i) all[i] = static_cast<int>(i);
        parts.push_back(all);
    } else {
        if (!EarClip(ring, parts)) {
            error = "the outline could not be split into convex pieces";
            return false;
        }
        MergeGreedily(ring, parts);
    }
    for (const Piece& part : parts) {
        std::vector<Vec2> pts;
        for (int idx : part) pts.push_back(ring[idx]);
        if (!IsAcceptedByBox2D(pts)) {
            pieces.clear();
            error = "a convex piece of the outline is too thin for the physics engine";
            return false;
        }
        pieces.push_back(std::move(pts));
    }
    return true;
}

// The line is open: no closing edge is measured, and it may cross itself.
bool PolygonDecomposition::CheckChain(const std::vector<Vec2>& points, std::string& error) {
    if (!AllFinite(points)) {
        error = "a point is not a finite number";
        return false;
    }
    if (points.size() < 2) {
        error = "fewer than 2 points (" + std::to_string(points.size()) + ")";
        return false;
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double len = std::sqrt(Dist2(points[i], points[i + 1]));
        if (len < kLinearSlop) {
            error = "edge " + std::to_string(i) + " is " + Num(len) + " m long, under the " + Num(kLinearSlop) +
                    " m minimum";
            return false;
        }
    }
    return true;
}

}  // namespace ov
