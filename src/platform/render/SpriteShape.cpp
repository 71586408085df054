/*
 * Draws a polygon or polyline as triangles through SDL's geometry call: first the fill, then the
 * outline over it. Points go from local space to the screen once per draw, and both passes use the
 * same screen points. The triangulation is worked out on the local points and cached, so moving,
 * turning or scaling the object does not redo it. Each batch is also noted with DrawRecorder, even
 * when only noting is asked for and SDL draws nothing.
 */
#include "render/SpriteShape.h"

#include "render/DrawRecorder.h"

#include <SDL.h>

#include <cmath>

#include "scene/GameObject.h"
#include "render/RenderContext.h"
#include "render/SpriteDraw.h"
#include "render/Triangulator.h"
#include "templates/TypeRegistry.h"

namespace ov {

namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SDL_Vertex Vertex(Vec2 p, SDL_Color c) { return SDL_Vertex{{p.x, p.y}, c, {0, 0}}; }

SDL_Color ToSdl(Color c) {
    const Rgba8 k = ToRgba8(c);
    return {k.r, k.g, k.b, k.a};
}

}  // namespace

// The cache is checked by comparing all points by value, so callers may edit them freely without
// marking anything. The separate flag makes the first call compute even when both point lists are
// empty. The reference returned stays owned by this object and its contents change at the next
// recomputation.
const std::vector<int>& SpriteShape::FillTriangles() {
    if (!cached_ || cachedPoints_ != points) {
        cachedPoints_ = points;
        triangles_ = Triangulate(points);
        cached_ = true;
    }
    return triangles_;
}

void SpriteShape::DrawWorld(RenderContext& ctx) {
    if (points.size() < 2) return;
    const WorldView& view = ctx.view();
    std::vector<Vec2> screen;
    screen.reserve(points.size());
    // The order of the points is kept, so the triangle indices found for the local points fit the
    // screen vertices too.
    for (Vec2 p : points) screen.push_back(view.ToScreen(gameObject().TransformPoint(Vec3(p)).xy()));

    std::vector<SDL_Vertex> verts;
    const Color fill = Mul(fillColor, color);
    if (closed && fill.a > 0 && points.size() >= 3) {
        const std::vector<int>& tri = FillTriangles();
        if (!tri.empty()) {
            const SDL_Color c = ToSdl(fill);
            verts.reserve(screen.size());
            for (Vec2 p : screen) verts.push_back(Vertex(p, c));
            if (!DrawRecorder::OnlyNoting())
                SDL_RenderGeometry(ctx.sdl(), nullptr, verts.data(), static_cast<int>(verts.size()), tri.data(),
                                   static_cast<int>(tri.size()));
            DrawRecorder::NoteGeometry(nullptr, verts.data(), static_cast<int>(verts.size()), tri.data(),
                                       static_cast<int>(tri.size()));
        }
    }

    const Color edge = Mul(edgeColor, color);
    const Vec2 scale = gameObject().LossyScale();
    // A stroke has one width, so an uneven scale counts by its geometric mean: scale 4 x 1 gives a
    // factor of 2, and an edge of 0.1 at 100 pixels per unit becomes 20 pixels wide.
    const float widthPx = edgeWidth * view.pixelsPerUnit * std::sqrt(std::fabs(scale.x * scale.y));
    if (edgeWidth <= 0 || edge.a <= 0) return;
    // Half a pixel to each side is the least, so a thin edge stays one pixel wide however far the
    // view zooms out.
    const float half = std::max(0.5f, widthPx * 0.5f);
    const SDL_Color c = ToSdl(edge);
    verts.clear();
    std::vector<int> indices;
    // Widens a segment into a rectangle by moving both ends along the normal, half the width each
    // way. The base index is taken before the vertices are added, and the two triangles share the
    // diagonal from base to base + 2.
    auto quad = [&](Vec2 a, Vec2 b) {
        const Vec2 d = b - a;
        const float len = d.Length();
        // Repeated points have no direction; the division by the length below would fail on them.
        if (len <= 1e-6f) return;
        const Vec2 n{-d.y / len * half, d.x / len * half};
        const int base = static_cast<int>(verts.size());
        verts.push_back(Vertex(a + n, c));
        verts.push_back(Vertex(b + n, c));
        verts.push_back(Vertex(b - n, c));
        verts.push_back(Vertex(a - n, c));
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const size_t n = screen.size();
    for (size_t i = 0; i + 1 < n; ++i) quad(screen[i], screen[i + 1]);
    // With two points the closing segment would only cover the first one again.
    if (closed && n >= 3) quad(screen[n - 1], screen[0]);
    // Round joins: thick outlines would otherwise show notches at every corner.
    if (half > 1.5f) {
        constexpr int kSides = 10;
        for (size_t i = 0; i < n; ++i) {
            // The ends of an open line join nothing and stay flat.
            if (!closed && (i == 0 || i + 1 == n)) continue;
            const int centre = static_cast<int>(verts.size());
            verts.push_back(Vertex(screen[i], c));
            for (int s = 0; s < kSides; ++s) {
                const float a = 2 * kPi * s / kSides;
                verts.push_back(Vertex(screen[i] + Vec2(std::cos(a), std::sin(a)) * half, c));
            }
            // A fan around the centre vertex; the modulo closes it, so for s = 9 the last rim
            // vertex is centre + 10 and the next is centre + 1 again.
            for (int s = 0; s < kSides; ++s)
                indices.insert(indices.end(), {centre, centre + 1 + s, centre + 1 + (s + 1) % kSides});
        }
    }
    if (!indices.empty()) {
        if (!DrawRecorder::OnlyNoting())
            SDL_RenderGeometry(ctx.sdl(), nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                               static_cast<int>(indices.size()));
        DrawRecorder::NoteGeometry(nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                                   static_cast<int>(indices.size()));
    }
}

OV_REGISTER_COMPONENT(SpriteShape, [](TypeBuilder<SpriteShape>& t) {
    t.Field("points", &SpriteShape::points)
        .Field("fillColor", &SpriteShape::fillColor)
        .Field("edgeColor", &SpriteShape::edgeColor)
        .Field("edgeWidth", &SpriteShape::edgeWidth)
        .Field("closed", &SpriteShape::closed)
        .Field("color", &SpriteShape::color)
        .Field<int>("sortingOrder", &SpriteShape::sortingOrder);
});

}  // namespace ov
