/*
 * Turns a collider's own outline into world coordinates and measures how far a point lies from it.
 * World is called first, and its result is passed to Distance, which uses SegmentDistance for each
 * edge. All of it is plain 2D arithmetic with no state.
 */
#include "core/ColliderShapes.h"

#include <algorithm>
#include <cmath>

#include "scene/GameObject.h"

bool ColliderShapes::World(const ov::Collider& c, ov::ColliderGeometry& g) {
    std::string error;
    if (!c.Describe(g, error) || g.points.empty()) return false;
    const ov::GameObject& o = c.gameObject();
    for (ov::Vec2& q : g.points) {
        const ov::Vec3 t = o.TransformPoint({q.x, q.y, 0});
        q = {t.x, t.y};
    }
    if (g.kind == ov::ColliderGeometry::Kind::Circle) {
        // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at
        // scale (2, 3) becomes 1.5. Negative scale, a mirrored object, counts by its size.
        const ov::Vec2 sc = o.LossyScale();
        g.radius *= std::max(std::fabs(sc.x), std::fabs(sc.y));
    }
    return true;
}

float ColliderShapes::SegmentDistance(ov::Vec2 p, ov::Vec2 a, ov::Vec2 b) {
    const ov::Vec2 ab{b.x - a.x, b.y - a.y};
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // T is the place of the closest point along the segment, 0 at a and 1 at b. For a (0,0), b
    // (10,0) and p (12,0) it is 1.2, clamped to 1, so the distance is 2. A segment of zero length
    // keeps 0 and measures to a.
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - a.x - t * ab.x, p.y - a.y - t * ab.y);
}

float ColliderShapes::Distance(const ov::ColliderGeometry& g, ov::Vec2 p) {
    if (g.points.empty()) return 1e9f;
    if (g.kind == ov::ColliderGeometry::Kind::Circle)
        return std::hypot(p.x - g.points[0].x, p.y - g.points[0].y) - g.radius;
    const std::vector<ov::Vec2>& w = g.points;
    float best = 1e9f;
    const size_t n = w.size();
    // A chain is open, so 4 points make 3 edges; other shapes also join the last point to the
    // first.
    const size_t edges = g.kind == ov::ColliderGeometry::Kind::Chain ? n - 1 : n;
    bool inside = false;
    for (size_t i = 0; i < edges; ++i) {
        const ov::Vec2 a = w[i], b = w[(i + 1) % n];
        best = std::min(best, SegmentDistance(p, a, b));
        // Even-odd test: a ray towards +x flips inside at each edge it crosses. Comparing both
        // ends with the same > counts a shared corner once and skips level edges, which would
        // divide by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return g.kind == ov::ColliderGeometry::Kind::Polygon && inside ? -best : best;
}
