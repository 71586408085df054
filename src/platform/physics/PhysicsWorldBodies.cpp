#include "physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "scene/GameObject.h"
#include "base/Log.h"
#include "physics/Collider.h"
#include "physics/PhysicsBody.h"
#include "physics/Rigidbody2D.h"
#include "physics/PhysicsWorldHelpers.h"

// PhysicsWorld: the settings of one body (type, mass, constraints).
namespace ov {

using namespace physics_helpers;

// ---------------------------------------------------------------------------------------------
// Body settings

void PhysicsWorld::SetType(PhysicsBody& pb, int type) {
    static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
    // Box2D drops every contact of a body that changes type; those that come back in the next
    // step are the same touch and are not reported as ended and begun again.
    suspendEnds_ = true;
    pb.body->SetType(kTypes[type]);
    suspendEnds_ = false;
    pb.appliedType = type;
    movingStale_ = true;
    if (pb.rigidbody && type == static_cast<int>(RigidbodyType2D::Static)) {
        pb.rigidbody->velocity_ = {};
        pb.rigidbody->angularVelocity_ = 0;
    }
}

void PhysicsWorld::ApplySettings(PhysicsBody& pb) {
    Rigidbody2D* rb = pb.rigidbody;
    if (!rb) return;
    b2Body* b = pb.body;
    bool massChanged = false;
    auto report = [&](const std::string& what) {
        Log::Warning("Physics: " + rb->gameObject().Path() + " Rigidbody2D " + what);
    };

    int type = static_cast<int>(rb->bodyType_);
    if (type < 0 || type > 2) {
        if (pb.appliedType != 0) report("has an unknown body type " + std::to_string(type) + "; simulating it as Dynamic");
        type = 0;
    }
    if (type != pb.appliedType) {
        SetType(pb, type);
        massChanged = true;
    }
    if (rb->simulated_ != pb.appliedSimulated) {
        b->SetEnabled(rb->simulated_);
        pb.appliedSimulated = rb->simulated_;
    }
    if (!SameBits(rb->gravityScale_, pb.appliedGravityScale)) {
        pb.appliedGravityScale = rb->gravityScale_;
        float g = rb->gravityScale_;
        if (!std::isfinite(g)) {
            report("gravityScale is not a number; using 1");
            g = 1;
        }
        b->SetGravityScale(g);
    }
    if (!SameBits(rb->linearDrag_, pb.appliedLinearDrag)) {
        pb.appliedLinearDrag = rb->linearDrag_;
        float d = rb->linearDrag_;
        if (!(std::isfinite(d) && d >= 0)) {
            report("linearDrag must be a number of at least 0; using 0");
            d = 0;
        }
        b->SetLinearDamping(d);
    }
    if (!SameBits(rb->angularDrag_, pb.appliedAngularDrag)) {
        pb.appliedAngularDrag = rb->angularDrag_;
        float d = rb->angularDrag_;
        if (!(std::isfinite(d) && d >= 0)) {
            report("angularDrag must be a number of at least 0; using 0");
            d = 0;
        }
        b->SetAngularDamping(d);
    }
    const int constraints = static_cast<int>(rb->constraints_) & 7;
    if (constraints != pb.appliedConstraints) {
        const bool freezeRotation = (constraints & static_cast<int>(RigidbodyConstraints2D::FreezeRotation)) != 0;
        if (freezeRotation != b->IsFixedRotation()) {
            b->SetFixedRotation(freezeRotation);
            massChanged = true;
        }
        pb.appliedConstraints = constraints;
        pb.frozenAt = FromB2(b->GetPosition());
    }
    if (!SameBits(rb->mass_, pb.appliedMass) || rb->useAutoMass_ != pb.appliedAutoMass) {
        pb.appliedMass = rb->mass_;
        pb.appliedAutoMass = rb->useAutoMass_;
        if (!rb->useAutoMass_ && !(std::isfinite(rb->mass_) && rb->mass_ > 0)) report("mass must be above 0; using 1");
        massChanged = true;
    }
    if (massChanged) ApplyMass(pb);
}

void PhysicsWorld::ApplyMass(PhysicsBody& pb) {
    // Fixtures carry no density, so Box2D never derives a mass (and never meets a degenerate
    // inertia); the body's mass, centre and inertia are set here from the shapes.
    if (!pb.rigidbody || pb.body->GetType() != b2_dynamicBody) return;
    double m = 0, cx = 0, cy = 0, inertia = 0;
    for (Collider* c : pb.colliders) {
        const float density = std::isfinite(c->density_) && c->density_ > 0 ? c->density_ : 0.0f;
        for (b2Fixture* f : c->fixtures_) {
            if (f->GetType() == b2Shape::e_edge || f->GetType() == b2Shape::e_chain) continue;
            b2MassData md;
            f->GetShape()->ComputeMass(&md, density);
            m += md.mass;
            cx += static_cast<double>(md.mass) * md.center.x;
            cy += static_cast<double>(md.mass) * md.center.y;
            inertia += md.I;
        }
    }
    const Rigidbody2D& rb = *pb.rigidbody;
    float target;
    if (rb.useAutoMass_) {
        target = m > 0 ? static_cast<float>(m) : 1.0f;
    } else {
        target = std::isfinite(rb.mass_) && rb.mass_ > 0 ? rb.mass_ : 1.0f;
    }
    b2MassData out;
    out.mass = target;
    out.center.SetZero();
    out.I = 0;
    if (m > 0) {
        cx /= m;
        cy /= m;
        const double cc = cx * cx + cy * cy;
        const double aboutCentre = std::max(0.0, (inertia - m * cc)) * (target / m);
        out.center.Set(static_cast<float>(cx), static_cast<float>(cy));
        out.I = static_cast<float>(aboutCentre + target * cc);
        // Box2D asserts that the inertia left about the centre is positive; rounding far from the
        // body origin could break that, so such a body simply does not turn.
        if (!(out.I - out.mass * b2Dot(out.center, out.center) > 0.0f)) out.I = 0;
    }
    pb.body->SetMassData(&out);
}

}  // namespace ov
