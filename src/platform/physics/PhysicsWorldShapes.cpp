// The world's shapes read back from Box2D, for drawing them over the picture.
#include <box2d/box2d.h>

#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "physics/PhysicsWorldHelpers.h"

namespace ov {

using physics_helpers::ColliderOf;
using physics_helpers::FromB2;

// Goes through the bodies and each body's fixtures, carrying every shape from body space to world
// space with the body's transform. One outline is refilled for each fixture, so a visitor that
// keeps it past the call must copy it.
void PhysicsWorld::ForEachShape(const std::function<void(const ShapeOutline&)>& visit) const {
    ShapeOutline out;
    for (const auto& pb : bodies_) {
        const b2Body* body = pb ? pb->body : nullptr;
        if (!body || !body->IsEnabled()) continue;
        const b2Transform& xf = body->GetTransform();
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            // The fixture is const on this walk and ColliderOf is handed a non-const one, hence
            // the cast.
            out.collider = ColliderOf(const_cast<b2Fixture*>(f));
            out.trigger = f->IsSensor();
            out.circle = false;
            out.closed = true;
            // What the last fixture left is cleared first. The centre is not reset, so it means
            // something only when circle is true.
            out.points.clear();
            out.radius = 0;
            const b2Shape* shape = f->GetShape();
            switch (shape->GetType()) {
                case b2Shape::e_circle: {
                    const auto* c = static_cast<const b2CircleShape*>(shape);
                    out.circle = true;
                    out.centre = FromB2(b2Mul(xf, c->m_p));
                    out.radius = c->m_radius;
                    // A point on the rim shows how the body has turned.
                    out.points.push_back(FromB2(b2Mul(xf, c->m_p + b2Vec2(c->m_radius, 0))));
                    break;
                }
                case b2Shape::e_polygon: {
                    const auto* p = static_cast<const b2PolygonShape*>(shape);
                    for (int i = 0; i < p->m_count; ++i) out.points.push_back(FromB2(b2Mul(xf, p->m_vertices[i])));
                    break;
                }
                case b2Shape::e_edge: {
                    const auto* e = static_cast<const b2EdgeShape*>(shape);
                    // An open line: no side runs from the last point back to the first. Build
                    // makes one edge fixture for each pair of neighbouring chain points, so a line
                    // of 4 points is visited as 3 outlines.
                    out.closed = false;
                    out.points = {FromB2(b2Mul(xf, e->m_vertex1)), FromB2(b2Mul(xf, e->m_vertex2))};
                    break;
                }
                case b2Shape::e_chain: {
                    const auto* c = static_cast<const b2ChainShape*>(shape);
                    out.closed = false;
                    for (int i = 0; i < c->m_count; ++i) out.points.push_back(FromB2(b2Mul(xf, c->m_vertices[i])));
                    break;
                }
                default:
                    // Inside the switch this goes on to the next fixture, so a shape of another
                    // type never reaches visit.
                    continue;
            }
            visit(out);
        }
    }
}

}  // namespace ov
