/*
 * Turns an outline into index triples by repeatedly cutting off convex corners that contain no
 * other outline point. Triangulate first builds a list of indices without neighbouring repeats,
 * uses SignedArea2 to put it in counter-clockwise order and removes straight corners. It then
 * shrinks that list corner by corner. The points are never copied into the result, so the triples
 * stay valid for the caller's own array.
 */
#include "render/Triangulator.h"

#include <cmath>

namespace ov {

// The modulo closes the outline from the last point to the first. The square (0,0), (1,0), (1,1),
// (0,1) sums 0 + 1 + 1 + 0 = 2, twice its area.
float SignedArea2(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

namespace {

float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Holds only for a counter-clockwise a, b, c; the caller has already rejected corners that do not
// turn left.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Points on the edges count as inside, so that touching vertices block an ear.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

std::vector<int> Triangulate(const std::vector<Vec2>& polygon) {
    std::vector<int> out;
    // Drop repeated points (including a closing copy of the first one).
    std::vector<int> idx;
    for (int i = 0; i < static_cast<int>(polygon.size()); ++i) {
        // One NaN or infinite coordinate gives an empty result, since no comparison below could be
        // relied on.
        if (!std::isfinite(polygon[i].x) || !std::isfinite(polygon[i].y)) return out;
        // Only neighbouring repeats go, and idx keeps original positions: A, A, B, C becomes 0, 2,
        // 3.
        if (!idx.empty() && polygon[idx.back()] == polygon[i]) continue;
        idx.push_back(i);
    }
    while (idx.size() > 1 && polygon[idx.front()] == polygon[idx.back()]) idx.pop_back();
    if (idx.size() < 3) return out;

    std::vector<Vec2> pts;
    for (int i : idx) pts.push_back(polygon[i]);
    // A negative area means clockwise; after the reversal a positive Cross marks a convex corner.
    if (SignedArea2(pts) < 0) {
        std::vector<int> rev(idx.rbegin(), idx.rend());
        idx.swap(rev);
    }

    const float eps = 1e-9f;
    // Corners on a straight edge would only add slivers.
    for (bool removed = true; removed && idx.size() > 3;) {
        removed = false;
        for (size_t i = 0, n = idx.size(); i < n; ++i) {
            if (std::fabs(Cross(polygon[idx[(i + n - 1) % n]], polygon[idx[i]], polygon[idx[(i + 1) % n]])) <= eps) {
                idx.erase(idx.begin() + static_cast<long>(i));
                removed = true;
                // An erase changes the neighbours of the corners beside it, so the scan starts
                // over.
                break;
            }
        }
    }
    size_t guard = 0;
    while (idx.size() > 3 && guard < idx.size() * idx.size() + 16) {
        ++guard;
        bool clipped = false;
        const size_t n = idx.size();
        for (size_t i = 0; i < n; ++i) {
            const int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            const float turn = Cross(a, b, c);
            if (std::fabs(turn) <= eps) {
                // Collinear corner: it adds no area.
                idx.erase(idx.begin() + static_cast<long>(i));
                clipped = true;
                break;
            }
            if (turn < 0) continue;  // reflex corner
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                const int ij = idx[j];
                if (ij == ia || ij == ib || ij == ic) continue;
                const Vec2 p = polygon[ij];
                // Another index at the same place as a corner would count as inside and block an
                // ear where the outline touches itself.
                if (p == a || p == b || p == c) continue;
                blocked = InTriangle(p, a, b, c);
            }
            if (blocked) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) return out;  // self-crossing outline: keep what was found
    }
    // An outline lying on one line also ends with three corners, and the area test keeps it from
    // yielding a flat triangle.
    if (idx.size() == 3 && std::fabs(Cross(polygon[idx[0]], polygon[idx[1]], polygon[idx[2]])) > eps)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

}  // namespace ov
