#include "render/FrameDiff.h"

#include <algorithm>
#include <cmath>

#include "render/StaticLayer.h"

namespace ov {

namespace {

// How far ahead a call is looked for in the other frame before both are taken as changed: a
// particle system's extra calls, a label that appeared, a sprite that left the screen.
constexpr size_t kLookAhead = 48;

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return !Empty(Intersection(a, b)); }

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect FromCorners(float x0, float y0, float x1, float y1) {
    // One pixel more on every side: SDL puts float rectangles on whole pixels, lines and
    // triangles cover the pixels their edges pass through.
    const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
    const int r = static_cast<int>(std::ceil(x1)) + 1, b = static_cast<int>(std::ceil(y1)) + 1;
    return {l, t, r - l, b - t};
}

/// A copy that SDL's software renderer draws differently when a clip cuts it: a straight scaled
/// copy is cut in proportion, which moves its samples by a fraction of a pixel. Such a copy is
/// redrawn whole or not at all. (A turned copy is turned whole first and then cut, and triangles
/// are filled pixel by pixel: both come out the same under any clip.)
bool CutChangesPixels(const DrawCall& c) {
    if (c.kind != DrawCall::Kind::Copy) return false;
    if (c.angle != 0) return false;
    if (c.flip != SDL_FLIP_NONE) return true;
    int w = c.src.w, h = c.src.h;
    if (c.wholeTexture && SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) != 0) return true;
    return static_cast<int>(c.dst.w) != w || static_cast<int>(c.dst.h) != h;
}

long long AreaOf(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// A batch of more triangles than this (a particle system) changes where its triangles are, not
// everywhere between them.
constexpr size_t kFewTriangles = 4;

/// The bounds of each triangle of a geometry call, in order.
std::vector<SDL_Rect> TriangleBounds(const DrawCall& c) {
    std::vector<SDL_Rect> out;
    const size_t n = c.indices.empty() ? c.vertices.size() : c.indices.size();
    out.reserve(n / 3);
    for (size_t t = 0; t + 2 < n; t += 3) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (size_t k = t; k < t + 3; ++k) {
            const size_t v = c.indices.empty() ? k : static_cast<size_t>(c.indices[k]);
            if (v >= c.vertices.size()) continue;
            const SDL_FPoint p = c.vertices[v].position;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        out.push_back(x1 < x0 ? SDL_Rect{0, 0, 0, 0} : FromCorners(x0, y0, x1 + 1, y1 + 1));
    }
    return out;
}

bool ManyTriangles(const DrawCall& c) {
    return c.kind == DrawCall::Kind::Geometry &&
           (c.indices.empty() ? c.vertices.size() : c.indices.size()) > 3 * kFewTriangles;
}

/// Gathers RECTS (inside a WIDTH x HEIGHT screen) on a grid of tiles: each row of tiles touched
/// gives its runs, and a run the same as the one below it in the row above joins it.
void Grid(std::vector<SDL_Rect>& rects, int width, int height) {
    constexpr int t = FrameDiff::kTile;
    const int cols = (width + t - 1) / t, rows = (height + t - 1) / t;
    std::vector<char> dirty(static_cast<size_t>(cols) * rows, 0);
    for (const SDL_Rect& r : rects) {
        const int c0 = std::max(0, r.x / t), c1 = std::min(cols - 1, (r.x + r.w - 1) / t);
        const int r0 = std::max(0, r.y / t), r1 = std::min(rows - 1, (r.y + r.h - 1) / t);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) dirty[static_cast<size_t>(y) * cols + x] = 1;
    }
    rects.clear();
    std::vector<size_t> open;  // rectangles ending at the row above
    for (int y = 0; y < rows; ++y) {
        std::vector<size_t> next;
        for (int x = 0; x < cols;) {
            if (!dirty[static_cast<size_t>(y) * cols + x]) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < cols && dirty[static_cast<size_t>(y) * cols + x]) ++x;
            const SDL_Rect run{x0 * t, y * t, std::min(x * t, width) - x0 * t, std::min((y + 1) * t, height) - y * t};
            auto above = std::find_if(open.begin(), open.end(),
                                      [&](size_t i) { return rects[i].x == run.x && rects[i].w == run.w; });
            if (above != open.end()) {
                rects[*above].h = run.y + run.h - rects[*above].y;
                next.push_back(*above);
            } else {
                rects.push_back(run);
                next.push_back(rects.size() - 1);
            }
        }
        open = std::move(next);
    }
}

/// Joins two rectangles where one drawing of their union costs less than two of their own: when
/// it covers few pixels more than they do (each rectangle drawn costs a pass over the frame's
/// calls). Past kMaxRects, the pairs that waste least are joined anyway.
void Merge(std::vector<SDL_Rect>& rects) {
    constexpr long long kCheapWaste = 16384;  // pixels; about what one more pass costs
    while (rects.size() > 1) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long long waste = AreaOf(Union(rects[i], rects[j])) - AreaOf(rects[i]) - AreaOf(rects[j]) +
                                        AreaOf(Intersection(rects[i], rects[j]));
                if (best < 0 || waste < best) best = waste, bi = i, bj = j;
            }
        if (best > kCheapWaste && rects.size() <= FrameDiff::kMaxRects) break;
        rects[bi] = Union(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<long>(bj));
    }
}

void Gather(std::vector<SDL_Rect>& rects, int width, int height) {
    if (rects.size() > 2 * FrameDiff::kMaxRects)
        Grid(rects, width, height);
    else
        Merge(rects);
}

}  // namespace

SDL_Rect FrameDiff::Bounds(const DrawCall& c) {
    switch (c.kind) {
        case DrawCall::Kind::Copy:
        case DrawCall::Kind::Fill: {
            if (c.angle == 0) return FromCorners(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h);
            // Turned about its centre: the box of the turned corners.
            const double a = c.angle * M_PI / 180.0, cs = std::cos(a), sn = std::sin(a);
            const float cx = c.dst.x + c.centre.x, cy = c.dst.y + c.centre.y;
            float x0 = cx, y0 = cy, x1 = cx, y1 = cy;
            for (const auto& [px, py] : {std::pair{c.dst.x, c.dst.y},
                                         {c.dst.x + c.dst.w, c.dst.y},
                                         {c.dst.x, c.dst.y + c.dst.h},
                                         {c.dst.x + c.dst.w, c.dst.y + c.dst.h}}) {
                const float x = cx + static_cast<float>((px - cx) * cs - (py - cy) * sn);
                const float y = cy + static_cast<float>((px - cx) * sn + (py - cy) * cs);
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
            return FromCorners(x0, y0, x1 + 1, y1 + 1);
        }
        case DrawCall::Kind::Line:
            return FromCorners(std::min(c.dst.x, c.dst.w), std::min(c.dst.y, c.dst.h), std::max(c.dst.x, c.dst.w) + 1,
                               std::max(c.dst.y, c.dst.h) + 1);
        case DrawCall::Kind::Geometry: {
            if (c.vertices.empty()) return {0, 0, 0, 0};
            float x0 = c.vertices[0].position.x, y0 = c.vertices[0].position.y, x1 = x0, y1 = y0;
            for (const SDL_Vertex& v : c.vertices) {
                x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
                x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
            }
            return FromCorners(x0, y0, x1 + 1, y1 + 1);
        }
        case DrawCall::Kind::Clear:
        case DrawCall::Kind::Clip:
            break;
    }
    return {-(1 << 20), -(1 << 20), 1 << 21, 1 << 21};  // everywhere
}

long long FrameDiff::Area(const std::vector<SDL_Rect>& rects) {
    long long area = 0;
    for (const SDL_Rect& r : rects) area += AreaOf(r);
    return area;
}

std::vector<SDL_Rect> FrameDiff::Changed(const std::vector<DrawCall>& before, const std::vector<DrawCall>& now,
                                         int width, int height) {
    const SDL_Rect screen{0, 0, width, height};
    const std::vector<SDL_Rect> whole{screen};
    std::vector<SDL_Rect> rects;
    bool placeless = false;  // a change that is not in one place
    auto changed = [&](const DrawCall& c) {
        if (c.kind == DrawCall::Kind::Clear || c.kind == DrawCall::Kind::Clip) {
            placeless = true;
            return;
        }
        if (ManyTriangles(c)) {
            for (const SDL_Rect& t : TriangleBounds(c))
                if (const SDL_Rect r = Intersection(t, screen); !Empty(r)) rects.push_back(r);
            return;
        }
        const SDL_Rect r = Intersection(Bounds(c), screen);
        if (!Empty(r)) rects.push_back(r);
    };
    size_t i = 0, j = 0;
    while ((i < before.size() || j < now.size()) && !placeless) {
        if (i < before.size() && j < now.size() && StaticLayer::Same(before[i], now[j])) {
            ++i, ++j;
            continue;
        }
        // The nearest place where the two frames agree again: calls gone, calls new, or both.
        size_t skipBefore = 0, skipNow = 0;
        bool found = false;
        for (size_t k = 1; k <= kLookAhead && !found; ++k) {
            if (i < before.size() && j + k < now.size() && StaticLayer::Same(before[i], now[j + k])) {
                skipNow = k, found = true;
            } else if (j < now.size() && i + k < before.size() && StaticLayer::Same(before[i + k], now[j])) {
                skipBefore = k, found = true;
            }
        }
        if (!found) skipBefore = i < before.size() ? 1 : 0, skipNow = j < now.size() ? 1 : 0;
        for (size_t k = 0; k < skipBefore; ++k) changed(before[i + k]);
        for (size_t k = 0; k < skipNow; ++k) changed(now[j + k]);
        i += skipBefore, j += skipNow;
    }
    if (placeless) return whole;
    Gather(rects, width, height);
    // A scaled or turned copy reaching into a changed rectangle is redrawn whole: grow the
    // rectangle over it (which may reach others).
    for (bool grown = !rects.empty(); grown;) {
        grown = false;
        for (const DrawCall& c : now) {
            if (!CutChangesPixels(c)) continue;
            const SDL_Rect b = Intersection(Bounds(c), screen);
            for (SDL_Rect& r : rects)
                if (Overlap(r, b) && !Inside(b, r)) {
                    r = Union(r, b);
                    grown = true;
                }
        }
        if (grown) Gather(rects, width, height);
    }
    return rects;
}

void FrameDiff::RedrawIn(SDL_Renderer* sdl, const std::vector<DrawCall>& calls, const std::vector<SDL_Rect>& areas,
                         const StaticLayer* layer, size_t held) {
    if (!layer) held = 0;
    // Worked out once for every area: where each call draws, and each triangle of a batch.
    std::vector<SDL_Rect> bounds(calls.size());
    std::vector<std::vector<SDL_Rect>> triangles(calls.size());
    for (size_t i = held; i < calls.size(); ++i) {
        bounds[i] = Bounds(calls[i]);
        if (ManyTriangles(calls[i]) && areas.size() > 1) triangles[i] = TriangleBounds(calls[i]);
    }
    DrawCall part;  // a batch cut down to the triangles that reach into an area
    part.kind = DrawCall::Kind::Geometry;
    for (const SDL_Rect& area : areas) {
        SDL_Rect clip = area;
        SDL_RenderSetClipRect(sdl, &clip);
        if (held > 0) layer->CopyArea(sdl, area);
        for (size_t i = held; i < calls.size(); ++i) {
            const DrawCall& c = calls[i];
            switch (c.kind) {
                case DrawCall::Kind::Clear: {
                    if (StaticLayer::Hidden(calls, i, area)) break;
                    // A clear ignores the clip: a fill of the area leaves the same pixels there.
                    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderFillRect(sdl, &area);
                    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
                    break;
                }
                case DrawCall::Kind::Clip: {
                    clip = c.clipOn ? Intersection(c.clip, area) : area;
                    // SDL reads an empty clip as none: an off-screen pixel hides everything instead.
                    const SDL_Rect off{-10, -10, 1, 1};
                    SDL_RenderSetClipRect(sdl, Empty(clip) ? &off : &clip);
                    break;
                }
                default: {
                    if (Empty(clip) || !Overlap(bounds[i], clip) || StaticLayer::Hidden(calls, i, area)) break;
                    if (triangles[i].empty()) {
                        StaticLayer::Replay(sdl, c, layer ? layer->Frame() : nullptr);
                        break;
                    }
                    // Triangles are filled pixel by pixel: those that miss the area leave it as it is.
                    part.texture = c.texture, part.color = c.color, part.blend = c.blend, part.scale = c.scale;
                    part.indices.clear();
                    for (size_t t = 0; t < triangles[i].size(); ++t) {
                        if (!Overlap(triangles[i][t], clip)) continue;
                        for (size_t k = 3 * t; k < 3 * t + 3; ++k)
                            part.indices.push_back(c.indices.empty() ? static_cast<int>(k) : c.indices[k]);
                    }
                    if (part.indices.empty()) break;
                    part.vertices = c.vertices;
                    StaticLayer::Replay(sdl, part);
                    break;
                }
            }
        }
    }
    SDL_RenderSetClipRect(sdl, nullptr);
}

}  // namespace ov
