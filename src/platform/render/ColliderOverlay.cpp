#include "render/ColliderOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "physics/Collider.h"
#include "render/Camera.h"
#include "render/Painter.h"
#include "scene/GameObject.h"

namespace ov {

ColliderOverlay::ColliderOverlay(Engine& engine) : engine_(engine) {}

ColliderOverlay::~ColliderOverlay() {
    // The renderer joined the engine first and leaves it first: by then its slot is empty.
    if (Renderer* renderer = engine_.Find<Renderer>(); renderer && drawer_) renderer->RemoveOverlay(drawer_);
}

void ColliderOverlay::SetShown(bool shown) {
    shown_ = shown;
    Update();
}

void ColliderOverlay::SetForced(bool forced) {
    forced_ = forced;
    Update();
}

void ColliderOverlay::Update() {
    Renderer* renderer = engine_.Find<Renderer>();
    if (!renderer) return;
    // Registered only while shown: a frame without the overlay has no drawer of it at all.
    if (Visible() && !drawer_) {
        drawer_ = renderer->AddOverlay(kOrder, [this](Painter& p) { Draw(p); });
    } else if (!Visible() && drawer_) {
        renderer->RemoveOverlay(drawer_);
        drawer_ = 0;
    } else {
        // Nothing to show or hide: a headless run must not draw a whole frame (every picture of
        // the screen rasterised) for a setting read again at start.
        return;
    }
    renderer->RequestFrame();
}

ColliderOverlay::Kind ColliderOverlay::KindOf(const PhysicsWorld::ShapeOutline& shape) const {
    for (const GameObject* o = shape.collider ? &shape.collider->gameObject() : nullptr; o; o = o->Parent())
        if (o->tag == playerTag) return Kind::Player;
    return shape.trigger ? Kind::Trigger : Kind::Solid;
}

Color ColliderOverlay::ColorOf(Kind kind) {
    switch (kind) {
        case Kind::Player:
            return kPlayerColor;
        case Kind::Trigger:
            return kTriggerColor;
        case Kind::Solid:
            break;
    }
    return kSolidColor;
}

float ColliderOverlay::LineWidth(Vec2 screen) { return std::max(2.0f, std::round(screen.y / 360.0f)); }

void ColliderOverlay::Draw(Painter& painter) const {
    const PhysicsWorld* physics = engine_.Find<PhysicsWorld>();
    const Camera* camera = Camera::Main();
    if (!physics || !camera) return;
    const Vec2 screen = painter.ScreenSize();
    const WorldView view = camera->View(screen);
    struct Segment {
        Vec2 a, b;
        Color color;
        const Collider* owner;
        bool inner = false;  // between two pieces of one split outline
    };
    std::vector<Segment> segments;
    std::vector<Vec2> ring;
    physics->ForEachShape([&](const PhysicsWorld::ShapeOutline& s) {
        const Color color = ColorOf(KindOf(s));
        const std::vector<Vec2>* pts = &s.points;
        bool closed = s.closed;
        if (s.circle) {
            ring.clear();
            for (int i = 0; i < kCircleSegments; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / kCircleSegments;
                ring.push_back({s.centre.x + s.radius * std::cos(a), s.centre.y + s.radius * std::sin(a)});
            }
            pts = &ring;
            closed = true;
            // The radius to the rim point shows which way a round body has turned.
            if (!s.points.empty())
                segments.push_back({view.ToScreen(s.centre), view.ToScreen(s.points.front()), color, nullptr});
        }
        const size_t n = pts->size();
        if (n < 2) return;
        for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i)
            segments.push_back({view.ToScreen((*pts)[i]), view.ToScreen((*pts)[(i + 1) % n]), color, s.collider});
    });
    // A concave outline is split into convex pieces; the edges they share are no edge of the
    // collider, so they are drawn faint (as a debug draw would, but not as loud as the outline).
    auto same = [](Vec2 p, Vec2 q) { return std::abs(p.x - q.x) < 0.5f && std::abs(p.y - q.y) < 0.5f; };
    for (size_t i = 0; i < segments.size(); ++i)
        for (size_t j = i + 1; j < segments.size(); ++j) {
            Segment& a = segments[i];
            Segment& b = segments[j];
            if (a.owner && a.owner == b.owner &&
                ((same(a.a, b.b) && same(a.b, b.a)) || (same(a.a, b.a) && same(a.b, b.b))))
                a.inner = b.inner = true;
        }
    // Every dark under-stroke first, so that none covers another shape's coloured line.
    const float width = LineWidth(screen);
    for (const Segment& g : segments)
        if (!g.inner) painter.DrawLine(g.a, g.b, kUnderColor, width + 2);
    for (const Segment& g : segments)
        painter.DrawLine(g.a, g.b, g.inner ? Color{g.color.r, g.color.g, g.color.b, kInnerAlpha} : g.color,
                         g.inner ? 1.0f : width);
}

}  // namespace ov
