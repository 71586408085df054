#include "physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Engine.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "physics/Collider.h"
#include "physics/PhysicsBody.h"
#include "physics/PolygonDecomposition.h"
#include "physics/Rigidbody2D.h"

namespace ov {
namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

Collider* ColliderOf(b2Fixture* f) { return f ? reinterpret_cast<Collider*>(f->GetUserData().pointer) : nullptr; }

uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

bool SameBits3(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Friction and bounciness Box2D can use; bad values fall back with one line per change.
float SurfaceValue(float v, float fallback, const char* what, const Collider& c) {
    if (std::isfinite(v) && v >= 0) return v;
    Log::Warning("Physics: " + c.gameObject().Path() + " " + c.TypeName() + " has a material " + what +
                 " that is negative or not a number; using " + std::to_string(fallback));
    return fallback;
}

void ManifoldOf(b2Contact* k, Vec2& normal, Vec2& point) {
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    const int n = k->GetManifold()->pointCount;
    normal = n > 0 ? FromB2(wm.normal) : Vec2{};
    Vec2 sum{};
    for (int i = 0; i < n; ++i) sum += FromB2(wm.points[i]);
    point = n > 0 ? sum / static_cast<float>(n) : Vec2{};
}

}  // namespace

class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { world_.RecordBegin(contact); }
    void EndContact(b2Contact* contact) override { world_.RecordEnd(contact); }

private:
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    // Components enabled before the world existed join it now.
    if (Engine* engine = Engine::Current()) {
        std::vector<Component*> present = engine->scene().AllComponents();
        for (Component* comp : present) {
            if (!comp || !comp->IsActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp)) AddRigidbody(*rb);
        }
        for (Component* comp : present) {
            if (!comp || !comp->IsActiveAndEnabled()) continue;
            if (auto* c = dynamic_cast<Collider*>(comp)) AddCollider(*c);
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    for (Collider* c : colliders_) {
        if (!c) continue;
        c->world_ = nullptr;
        c->body_ = nullptr;
        c->fixtures_.clear();
        c->chain_.clear();
        c->built_ = false;
        c->worldIndex_ = static_cast<size_t>(-1);
    }
    for (auto& pb : bodies_) {
        if (pb->rigidbody) {
            pb->rigidbody->body_ = nullptr;
            pb->rigidbody->world_ = nullptr;
        }
    }
    bodies_.clear();
    world_.reset();
}

Vec2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 g) {
    if (!Finite(g)) {
        Log::Warning("Physics: gravity must be finite; kept the current one");
        return;
    }
    world_->SetGravity(ToB2(g));
}

int PhysicsWorld::BodyCount() const { return world_->GetBodyCount(); }

size_t PhysicsWorld::TouchingPairCount() const {
    size_t n = 0;
    for (const auto& [key, s] : pairs_)
        if (s.touching > 0) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddRigidbody(Rigidbody2D& rb) {
    if (rb.world_) return;
    GameObject& owner = rb.gameObject();
    if (auto it = byOwner_.find(&owner); it != byOwner_.end()) {
        if (it->second->rigidbody) {
            Log::Warning("Physics: " + owner.Path() + " has a second Rigidbody2D; only the first one simulates");
            return;
        }
        // The object's colliders sat on an implicit static body; the real body takes them.
        PhysicsBody* implicit = it->second;
        std::vector<Collider*> moved = implicit->colliders;
        for (Collider* c : moved) Detach(*c);
        DestroyBody(implicit);
    }
    rb.world_ = this;
    rb.body_ = CreateBody(owner, &rb);
    topologyDirty_ = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody2D& rb) {
    if (rb.world_ != this) return;
    if (PhysicsBody* pb = rb.body_) {
        rb.velocity_ = FromB2(pb->body->GetLinearVelocity());
        rb.angularVelocity_ = pb->body->GetAngularVelocity() * kRadToDeg;
        std::vector<Collider*> moved = pb->colliders;
        for (Collider* c : moved) Detach(*c);
        DestroyBody(pb);
    }
    rb.body_ = nullptr;
    rb.world_ = nullptr;
    topologyDirty_ = true;
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.worldIndex_ = colliders_.size();
    colliders_.push_back(&c);
    c.built_ = false;
    c.shapeDirty_ = true;
    topologyDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    PhysicsBody* was = c.body_;
    Detach(c);
    if (c.worldIndex_ < colliders_.size() && colliders_[c.worldIndex_] == &c) {
        colliders_[c.worldIndex_] = nullptr;
        ++nullColliders_;
    }
    c.world_ = nullptr;
    c.worldIndex_ = static_cast<size_t>(-1);
    if (was && !was->rigidbody && was->colliders.empty()) DestroyBody(was);
}

PhysicsBody* PhysicsWorld::CreateBody(GameObject& owner, Rigidbody2D* rb) {
    auto pb = std::make_unique<PhysicsBody>();
    pb->owner = &owner;
    pb->ownerHandle = &owner;
    pb->rigidbody = rb;
    const Vec3 p = owner.Position();
    const float rot = owner.WorldRotation();
    pb->ownerPosition = p.xy();
    pb->ownerRotation = rot;
    pb->ownerScale = owner.LossyScale();
    b2BodyDef def;
    def.type = b2_staticBody;
    if (Finite(p.xy()) && std::isfinite(rot)) {
        def.position = ToB2(p.xy());
        def.angle = rot * kDegToRad;
    } else {
        Log::Warning("Physics: " + owner.Path() + " has a position or rotation that is not a number; its body "
                     "starts at the origin");
        pb->reportedBadPose = true;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(pb.get());
    pb->body = world_->CreateBody(&def);
    pb->bodyPosition = FromB2(pb->body->GetPosition());
    pb->bodyAngle = pb->body->GetAngle();
    PhysicsBody* raw = pb.get();
    byOwner_[&owner] = raw;
    bodies_.push_back(std::move(pb));
    if (rb) {
        ApplySettings(*raw);
        if (raw->body->GetType() != b2_staticBody) {
            if (Finite(rb->velocity_)) raw->body->SetLinearVelocity(ToB2(rb->velocity_));
            if (std::isfinite(rb->angularVelocity_)) raw->body->SetAngularVelocity(rb->angularVelocity_ * kDegToRad);
        }
        rb->velocity_ = FromB2(raw->body->GetLinearVelocity());
        rb->angularVelocity_ = raw->body->GetAngularVelocity() * kRadToDeg;
    }
    return raw;
}

void PhysicsWorld::DestroyBody(PhysicsBody* pb) {
    std::vector<Collider*> left = pb->colliders;
    for (Collider* c : left) Detach(*c);
    world_->DestroyBody(pb->body);
    if (auto it = byOwner_.find(pb->owner); it != byOwner_.end() && it->second == pb) byOwner_.erase(it);
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [pb](const auto& p) { return p.get() == pb; });
    if (it != bodies_.end()) bodies_.erase(it);
}

void PhysicsWorld::Detach(Collider& c) {
    DestroyFixtures(c);
    if (PhysicsBody* pb = c.body_) {
        auto it = std::find(pb->colliders.begin(), pb->colliders.end(), &c);
        if (it != pb->colliders.end()) pb->colliders.erase(it);
        ApplyMass(*pb);
    }
    c.body_ = nullptr;
    c.built_ = false;
    c.chain_.clear();
}

void PhysicsWorld::DestroyFixtures(Collider& c) {
    if (c.body_)
        for (b2Fixture* f : c.fixtures_) c.body_->body->DestroyFixture(f);
    c.fixtures_.clear();
}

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

    int type = static_cast<int>(rb->bodyType);
    if (type < 0 || type > 2) {
        if (pb.appliedType != 0) report("has an unknown body type " + std::to_string(type) + "; simulating it as Dynamic");
        type = 0;
    }
    if (type != pb.appliedType) {
        SetType(pb, type);
        massChanged = true;
    }
    if (rb->simulated != pb.appliedSimulated) {
        b->SetEnabled(rb->simulated);
        pb.appliedSimulated = rb->simulated;
    }
    if (!SameBits(rb->gravityScale, pb.appliedGravityScale)) {
        pb.appliedGravityScale = rb->gravityScale;
        float g = rb->gravityScale;
        if (!std::isfinite(g)) {
            report("gravityScale is not a number; using 1");
            g = 1;
        }
        b->SetGravityScale(g);
    }
    if (!SameBits(rb->linearDrag, pb.appliedLinearDrag)) {
        pb.appliedLinearDrag = rb->linearDrag;
        float d = rb->linearDrag;
        if (!(std::isfinite(d) && d >= 0)) {
            report("linearDrag must be a number of at least 0; using 0");
            d = 0;
        }
        b->SetLinearDamping(d);
    }
    if (!SameBits(rb->angularDrag, pb.appliedAngularDrag)) {
        pb.appliedAngularDrag = rb->angularDrag;
        float d = rb->angularDrag;
        if (!(std::isfinite(d) && d >= 0)) {
            report("angularDrag must be a number of at least 0; using 0");
            d = 0;
        }
        b->SetAngularDamping(d);
    }
    const int constraints = static_cast<int>(rb->constraints) & 7;
    if (constraints != pb.appliedConstraints) {
        const bool freezeRotation = (constraints & static_cast<int>(RigidbodyConstraints2D::FreezeRotation)) != 0;
        if (freezeRotation != b->IsFixedRotation()) {
            b->SetFixedRotation(freezeRotation);
            massChanged = true;
        }
        pb.appliedConstraints = constraints;
        pb.frozenAt = FromB2(b->GetPosition());
    }
    if (!SameBits(rb->mass, pb.appliedMass) || rb->useAutoMass != pb.appliedAutoMass) {
        pb.appliedMass = rb->mass;
        pb.appliedAutoMass = rb->useAutoMass;
        if (!rb->useAutoMass && !(std::isfinite(rb->mass) && rb->mass > 0)) report("mass must be above 0; using 1");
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
        const float density = std::isfinite(c->density) && c->density > 0 ? c->density : 0.0f;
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
    if (rb.useAutoMass) {
        target = m > 0 ? static_cast<float>(m) : 1.0f;
    } else {
        target = std::isfinite(rb.mass) && rb.mass > 0 ? rb.mass : 1.0f;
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

// ---------------------------------------------------------------------------------------------
// Keeping Box2D in line with the scene

void PhysicsWorld::RemoveDead() {
    // Dead colliders are dropped by the collider pass of SyncScene.
    std::vector<Rigidbody2D*> dead;
    for (auto& pb : bodies_)
        if (pb->rigidbody && !pb->rigidbody->IsActiveAndEnabled()) dead.push_back(pb->rigidbody);
    for (Rigidbody2D* rb : dead) RemoveRigidbody(*rb);
    if (nullColliders_ > 64 && nullColliders_ * 4 > colliders_.size()) {
        size_t w = 0;
        for (Collider* c : colliders_) {
            if (!c) continue;
            c->worldIndex_ = w;
            colliders_[w++] = c;
        }
        colliders_.resize(w);
        nullColliders_ = 0;
    }
}

PhysicsBody* PhysicsWorld::FindBodyFor(const Collider& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->Parent()) {
        auto it = byOwner_.find(o);
        if (it != byOwner_.end() && it->second->rigidbody) return it->second;
    }
    GameObject& own = c.gameObject();
    if (auto it = byOwner_.find(&own); it != byOwner_.end()) return it->second;
    return CreateBody(own, nullptr);
}

void PhysicsWorld::Resolve(Collider& c) {
    PhysicsBody* want = FindBodyFor(c);
    if (want == c.body_) return;
    PhysicsBody* was = c.body_;
    Detach(c);
    c.body_ = want;
    want->colliders.push_back(&c);
    c.shapeDirty_ = true;
    if (was && !was->rigidbody && was->colliders.empty()) DestroyBody(was);
}

void PhysicsWorld::ResolveAll() {
    topologyDirty_ = false;
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (Collider* c = colliders_[i]) Resolve(*c);
    ReleaseEmptyImplicitBodies();
}

void PhysicsWorld::ReleaseEmptyImplicitBodies() {
    std::vector<PhysicsBody*> empty;
    for (auto& pb : bodies_)
        if (!pb->rigidbody && pb->colliders.empty()) empty.push_back(pb.get());
    for (PhysicsBody* pb : empty) DestroyBody(pb);
}

void PhysicsWorld::WakeTouching(PhysicsBody& pb) {
    for (b2ContactEdge* e = pb.body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

void PhysicsWorld::PushPose(PhysicsBody& pb) {
    GameObject* o = pb.owner;
    const Vec2 scale = o->LossyScale();
    if (!SameBits(scale, pb.ownerScale)) {
        pb.ownerScale = scale;
        for (Collider* c : pb.colliders) c->shapeDirty_ = true;
    }
    const Vec2 p = o->Position().xy();
    const float rot = o->WorldRotation();
    if (SameBits(p, pb.ownerPosition) && SameBits(rot, pb.ownerRotation)) return;
    pb.ownerPosition = p;
    pb.ownerRotation = rot;
    if (!Finite(p) || !std::isfinite(rot)) {
        if (!pb.reportedBadPose)
            Log::Warning("Physics: " + o->Path() + " has a position or rotation that is not a number; its body "
                         "stays where it was");
        pb.reportedBadPose = true;
        return;
    }
    pb.reportedBadPose = false;
    pb.body->SetTransform(ToB2(p), rot * kDegToRad);
    pb.bodyPosition = FromB2(pb.body->GetPosition());
    pb.bodyAngle = pb.body->GetAngle();
    // Box2D wakes nothing on a teleport: bodies resting on a moved platform must notice it.
    if (pb.body->GetType() != b2_staticBody) pb.body->SetAwake(true);
    WakeTouching(pb);
}

void PhysicsWorld::UpdateSurface(Collider& c) {
    if (c.material.size() != c.resolvedMaterialPath_.size() || c.material != c.resolvedMaterialPath_) c.SharedMaterial();
    PhysicsMaterial2D* m = c.sharedMaterial_.get();
    const float friction = m ? m->friction : PhysicsMaterial2D::kDefaultFriction;
    const float bounciness = m ? m->bounciness : PhysicsMaterial2D::kDefaultBounciness;
    if (m != c.appliedMaterial_ || !SameBits(friction, c.appliedFriction_) ||
        !SameBits(bounciness, c.appliedBounciness_)) {
        c.appliedMaterial_ = m;
        c.appliedFriction_ = friction;
        c.appliedBounciness_ = bounciness;
        if (!c.fixtures_.empty()) {
            const float f = SurfaceValue(friction, PhysicsMaterial2D::kDefaultFriction, "friction", c);
            const float r = SurfaceValue(bounciness, PhysicsMaterial2D::kDefaultBounciness, "bounciness", c);
            for (b2Fixture* fx : c.fixtures_) {
                fx->SetFriction(f);
                fx->SetRestitution(r);
            }
            // Contacts mix the surfaces when they start; the ones under way take the new values.
            for (b2ContactEdge* e = c.body_->body->GetContactList(); e; e = e->next) {
                b2Contact* k = e->contact;
                if (ColliderOf(k->GetFixtureA()) == &c || ColliderOf(k->GetFixtureB()) == &c) {
                    k->ResetFriction();
                    k->ResetRestitution();
                }
            }
        }
    }
    if (!SameBits(c.density, c.appliedDensity_)) {
        c.appliedDensity_ = c.density;
        if (c.body_) ApplyMass(*c.body_);
    }
}

bool PhysicsWorld::NeedsBuild(Collider& c) {
    if (!c.built_ || c.shapeDirty_ || c.isTrigger != c.appliedTrigger_ || c.ShapeFieldsChanged()) return true;
    const GameObject* o = &c.gameObject();
    for (const Collider::ChainLink& link : c.chain_) {
        if (o != link.object) {
            Resolve(c);  // moved to another parent: maybe onto another body
            return true;
        }
        if (!SameBits3(o->localPosition, link.localPosition) || !SameBits(o->localEulerAngles.z, link.rotation) ||
            !SameBits3(o->localScale, link.localScale))
            return true;
        o = o->Parent();
    }
    if (o != c.body_->owner) {
        Resolve(c);
        return true;
    }
    return false;
}

void PhysicsWorld::Build(Collider& c) {
    PhysicsBody& pb = *c.body_;
    suspendEnds_ = true;
    DestroyFixtures(c);
    suspendEnds_ = false;
    c.RememberShapeFields();
    c.shapeDirty_ = false;
    c.built_ = true;
    c.appliedTrigger_ = c.isTrigger;
    c.refused_.clear();
    c.chain_.clear();
    for (const GameObject* o = &c.gameObject(); o && o != pb.owner; o = o->Parent())
        c.chain_.push_back({o, o->localPosition, o->localEulerAngles.z, o->localScale});

    auto refuse = [&](const std::string& reason) {
        c.refused_ = reason;
        Log::Warning("Physics: " + c.gameObject().Path() + " " + c.TypeName() + " refused: " + reason +
                     "; it has no fixture");
        ApplyMass(pb);
    };
    ColliderGeometry g;
    std::string error;
    if (!c.Describe(g, error)) return refuse(error);

    const float angle = pb.ownerRotation * kDegToRad;
    const float cs = std::cos(angle), sn = std::sin(angle);
    const Vec2 origin = pb.ownerPosition;
    GameObject& self = c.gameObject();
    auto toBody = [&](Vec2 local) {
        const Vec3 w = self.TransformPoint(Vec3(local.x, local.y, 0));
        const float dx = w.x - origin.x, dy = w.y - origin.y;
        return Vec2(cs * dx + sn * dy, -sn * dx + cs * dy);
    };

    b2FixtureDef fd;
    fd.density = 0;
    fd.isSensor = c.isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    PhysicsMaterial2D* m = c.sharedMaterial_.get();
    fd.friction = SurfaceValue(m ? m->friction : PhysicsMaterial2D::kDefaultFriction,
                               PhysicsMaterial2D::kDefaultFriction, "friction", c);
    fd.restitution = SurfaceValue(m ? m->bounciness : PhysicsMaterial2D::kDefaultBounciness,
                                  PhysicsMaterial2D::kDefaultBounciness, "bounciness", c);
    c.appliedMaterial_ = m;
    c.appliedFriction_ = m ? m->friction : PhysicsMaterial2D::kDefaultFriction;
    c.appliedBounciness_ = m ? m->bounciness : PhysicsMaterial2D::kDefaultBounciness;
    c.appliedDensity_ = c.density;

    switch (g.kind) {
        case ColliderGeometry::Kind::Circle: {
            const Vec2 centre = toBody(g.points.empty() ? Vec2{} : g.points[0]);
            const Vec2 s = self.LossyScale();
            const float r = g.radius * std::max(std::fabs(s.x), std::fabs(s.y));
            if (!Finite(centre) || !std::isfinite(r)) return refuse("the centre or radius is not a finite number");
            if (!(r > 0)) return refuse("the scaled radius is " + std::to_string(r) + ", not above 0");
            b2CircleShape shape;
            shape.m_p = ToB2(centre);
            shape.m_radius = r;
            fd.shape = &shape;
            c.fixtures_.push_back(pb.body->CreateFixture(&fd));
            break;
        }
        case ColliderGeometry::Kind::Polygon: {
            std::vector<Vec2> outline;
            for (Vec2 p : g.points) outline.push_back(toBody(p));
            std::vector<std::vector<Vec2>> pieces;
            if (!PolygonDecomposition::Decompose(outline, pieces, error)) return refuse(error);
            for (const auto& piece : pieces) {
                b2Vec2 v[b2_maxPolygonVertices];
                for (size_t i = 0; i < piece.size(); ++i) v[i] = ToB2(piece[i]);
                b2PolygonShape shape;
                shape.Set(v, static_cast<int32>(piece.size()));
                fd.shape = &shape;
                c.fixtures_.push_back(pb.body->CreateFixture(&fd));
            }
            break;
        }
        case ColliderGeometry::Kind::Chain: {
            std::vector<Vec2> line;
            for (Vec2 p : g.points) line.push_back(toBody(p));
            if (!PolygonDecomposition::CheckChain(line, error)) return refuse(error);
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                b2EdgeShape shape;
                shape.SetTwoSided(ToB2(line[i]), ToB2(line[i + 1]));
                fd.shape = &shape;
                c.fixtures_.push_back(pb.body->CreateFixture(&fd));
            }
            break;
        }
    }
    ApplyMass(pb);
}

void PhysicsWorld::SyncScene() {
    RemoveDead();
    for (size_t i = 0; i < bodies_.size(); ++i) ApplySettings(*bodies_[i]);
    if (topologyDirty_) ResolveAll();
    for (size_t i = 0; i < bodies_.size(); ++i) PushPose(*bodies_[i]);
    bool released = false;
    const size_t count = colliders_.size();
    for (size_t i = 0; i < count; ++i) {
        // The checks below chase pointers (collider, its object, the object's parents); asking
        // for the next colliders early hides most of that latency on a 300-collider section.
        if (i + 8 < count) __builtin_prefetch(colliders_[i + 8]);
        if (i + 4 < count && colliders_[i + 4]) __builtin_prefetch(&colliders_[i + 4]->gameObject());
        Collider* c = colliders_[i];
        if (!c) continue;
        // A deferred destroy or a deactivation not yet seen by OnDisable takes it out now.
        if (!c->IsActiveAndEnabled()) {
            RemoveCollider(*c);
            released = true;
            continue;
        }
        if (!c->body_) Resolve(*c);
        PhysicsBody* before = c->body_;
        UpdateSurface(*c);
        if (NeedsBuild(*c)) Build(*c);
        if (before != c->body_) released = true;
    }
    if (released) ReleaseEmptyImplicitBodies();
}

void PhysicsWorld::Sync() { SyncScene(); }

void PhysicsWorld::BeforeStep(float dt) {
    SyncScene();
    for (auto& holder : bodies_) {
        PhysicsBody& pb = *holder;
        Rigidbody2D* rb = pb.rigidbody;
        if (!rb) continue;
        b2Body* b = pb.body;
        if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
            const b2Vec2 target = rb->hasMovePosition_ ? ToB2(rb->movePosition_) : b->GetPosition();
            const float targetAngle = rb->hasMoveRotation_ ? rb->moveRotation_ * kDegToRad : b->GetAngle();
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
            if (b->GetType() == b2_kinematicBody) {
                // Travelling there in one step lets the kinematic body push what is in its way.
                pb.restoreVelocity = true;
                pb.savedVelocity = FromB2(b->GetLinearVelocity());
                pb.savedAngularVelocity = b->GetAngularVelocity();
                b->SetLinearVelocity((1.0f / dt) * (target - b->GetPosition()));
                b->SetAngularVelocity((targetAngle - b->GetAngle()) / dt);
                pb.snapAfterStep = true;
                pb.snapPosition = FromB2(target);
                pb.snapAngle = targetAngle;
            } else {
                // bodyPosition keeps the old pose so that the move is written back after the step.
                b->SetTransform(target, targetAngle);
                if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
                WakeTouching(pb);
            }
        }
        // Box2D's fixed rotation only removes inertia: a velocity written since would still turn it.
        if (pb.appliedConstraints & 4) b->SetAngularVelocity(0);
        if (b->GetType() == b2_dynamicBody && (pb.appliedConstraints & 3)) {
            b2Vec2 v = b->GetLinearVelocity();
            if (pb.appliedConstraints & 1) v.x = 0;
            if (pb.appliedConstraints & 2) v.y = 0;
            b->SetLinearVelocity(v);
            pb.frozenAt = FromB2(b->GetPosition());
        }
    }
}

void PhysicsWorld::AfterStep() {
    for (auto& holder : bodies_) {
        PhysicsBody& pb = *holder;
        b2Body* b = pb.body;
        if (pb.snapAfterStep) {
            pb.snapAfterStep = false;
            b->SetTransform(ToB2(pb.snapPosition), pb.snapAngle);
        }
        if (pb.restoreVelocity) {
            pb.restoreVelocity = false;
            b->SetLinearVelocity(ToB2(pb.savedVelocity));
            b->SetAngularVelocity(pb.savedAngularVelocity);
        }
        if (b->GetType() == b2_dynamicBody && (pb.appliedConstraints & 3)) {
            b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            if (pb.appliedConstraints & 1) p.x = pb.frozenAt.x, v.x = 0;
            if (pb.appliedConstraints & 2) p.y = pb.frozenAt.y, v.y = 0;
            if (!(p == b->GetPosition())) b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        if (!pb.rigidbody) continue;
        pb.rigidbody->velocity_ = FromB2(b->GetLinearVelocity());
        pb.rigidbody->angularVelocity_ = b->GetAngularVelocity() * kRadToDeg;
        const Vec2 pos = FromB2(b->GetPosition());
        const float angle = b->GetAngle();
        const bool moved = !SameBits(pos, pb.bodyPosition), turned = !SameBits(angle, pb.bodyAngle);
        if (!moved && !turned) continue;
        GameObject* o = pb.owner;
        if (moved) o->SetPosition(Vec3(pos.x, pos.y, o->Position().z));
        if (turned) o->localEulerAngles.z = angle * kRadToDeg - (o->Parent() ? o->Parent()->WorldRotation() : 0.0f);
        pb.bodyPosition = pos;
        pb.bodyAngle = angle;
        pb.ownerPosition = o->Position().xy();
        pb.ownerRotation = o->WorldRotation();
    }
}

void PhysicsWorld::PhysicsStep(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    lastDt_ = dt;
    BeforeStep(dt);
    ++stepCount_;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    AfterStep();
    CollectAndDispatch();
}

// ---------------------------------------------------------------------------------------------
// Contacts

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider* a, const Collider* b) {
    const uint64_t x = Pack(a->Id()), y = Pack(b->Id());
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

PhysicsWorld::Side PhysicsWorld::MakeSide(Collider* c, const Vec2& point) const {
    Side s;
    s.collider = c;
    s.object = &c->gameObject();
    if (c->body_) {
        s.rigidbody = c->body_->rigidbody;
        s.velocity = FromB2(c->body_->body->GetLinearVelocityFromWorldPoint(ToB2(point)));
    }
    return s;
}

void PhysicsWorld::RecordBegin(b2Contact* k) {
    Collider* ca = ColliderOf(k->GetFixtureA());
    Collider* cb = ColliderOf(k->GetFixtureB());
    if (!ca || !cb) return;
    const bool sensor = k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor();
    PairState& s = pairs_[KeyOf(ca, cb)];
    if (s.suspended) {
        s.suspended = false;
        if (s.sensor == sensor) {
            s.touching = 1;
            return;
        }
        // A solid touch that came back as a trigger overlap: the solid one has ended.
        if (!s.sensor) recorded_.push_back(Event{EventKind::End, MakeSide(ca, {}), MakeSide(cb, {}), {}, {}});
        s.touching = 0;
    }
    if (s.touching++ > 0) return;
    s.sensor = sensor;
    s.beganAt = stepCount_;
    s.a = ca;
    s.b = cb;
    s.objectA = &ca->gameObject();
    s.objectB = &cb->gameObject();
    Event e{sensor ? EventKind::Trigger : EventKind::Begin, {}, {}, {}, {}};
    ManifoldOf(k, e.normal, e.point);
    e.a = MakeSide(ca, e.point);
    e.b = MakeSide(cb, e.point);
    recorded_.push_back(e);
}

void PhysicsWorld::RecordEnd(b2Contact* k) {
    Collider* ca = ColliderOf(k->GetFixtureA());
    Collider* cb = ColliderOf(k->GetFixtureB());
    if (!ca || !cb) return;
    auto it = pairs_.find(KeyOf(ca, cb));
    if (it == pairs_.end() || it->second.touching <= 0) return;
    PairState& s = it->second;
    if (--s.touching > 0) return;
    if (suspendEnds_) {
        s.suspended = true;
        return;
    }
    const bool sensor = s.sensor;
    pairs_.erase(it);
    if (!sensor) recorded_.push_back(Event{EventKind::End, MakeSide(ca, {}), MakeSide(cb, {}), {}, {}});
}

void PhysicsWorld::CollectAndDispatch() {
    std::vector<Event> recorded;
    recorded.swap(recorded_);

    // Touches dropped by a rebuild that did not come back in this step have ended.
    std::vector<std::pair<PairKey, PairState>> gone;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.suspended && it->second.touching == 0) {
            gone.emplace_back(it->first, it->second);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(gone.begin(), gone.end(), [](const auto& x, const auto& y) {
        return x.first.a != y.first.a ? x.first.a < y.first.a : x.first.b < y.first.b;
    });

    std::vector<Event> events;
    events.reserve(recorded.size() + 8);
    for (const Event& e : recorded)
        if (e.kind == EventKind::Begin) events.push_back(e);
    // Continuing touches come from the contact list, which keeps touching contacts of sleeping
    // bodies too; a touch that began in this step has had its begin instead.
    for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching() || k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor()) continue;
        Collider* ca = ColliderOf(k->GetFixtureA());
        Collider* cb = ColliderOf(k->GetFixtureB());
        if (!ca || !cb) continue;
        auto it = pairs_.find(KeyOf(ca, cb));
        if (it == pairs_.end() || it->second.beganAt == stepCount_ || it->second.stayedAt == stepCount_) continue;
        it->second.stayedAt = stepCount_;
        Event e{EventKind::Stay, {}, {}, {}, {}};
        ManifoldOf(k, e.normal, e.point);
        e.a = MakeSide(ca, e.point);
        e.b = MakeSide(cb, e.point);
        events.push_back(e);
    }
    for (const Event& e : recorded)
        if (e.kind == EventKind::End) events.push_back(e);
    for (const auto& [key, s] : gone) {
        if (s.sensor) continue;
        Event e{EventKind::End, {}, {}, {}, {}};
        e.a.collider = s.a;
        e.a.object = s.objectA;
        e.b.collider = s.b;
        e.b.object = s.objectB;
        events.push_back(e);
    }
    for (const Event& e : recorded)
        if (e.kind == EventKind::Trigger) events.push_back(e);

    // Callbacks may destroy, disable or create anything: only handles are kept across them, and
    // whatever they do to Box2D is recorded for the next dispatch.
    for (const Event& e : events) Dispatch(e);
}

void PhysicsWorld::Dispatch(const Event& e) {
    auto deliver = [&](const Side& self, const Side& other, Vec2 normal, Vec2 relativeVelocity) {
        GameObject* object = self.object.Get();
        if (!object || object->IsDestroying() || !object->ActiveInHierarchy()) return;
        Collider* own = self.collider.Get();
        if (e.kind != EventKind::End && (!own || !own->IsActiveAndEnabled())) return;
        Contact contact;
        contact.collider = other.collider.Get();
        contact.other = other.object.Get();
        contact.otherRigidbody = other.rigidbody.Get();
        contact.thisCollider = own;
        contact.normal = normal;
        contact.point = e.point;
        contact.relativeVelocity = relativeVelocity;
        Scene& scene = object->scene();
        switch (e.kind) {
            case EventKind::Begin:
                scene.ForEachActiveComponent(*object, [&](Component& c) { c.OnContactBegin(contact); });
                break;
            case EventKind::Stay:
                scene.ForEachActiveComponent(*object, [&](Component& c) { c.OnContactStay(contact); });
                break;
            case EventKind::End:
                scene.ForEachActiveComponent(*object, [&](Component& c) { c.OnContactEnd(contact); });
                break;
            case EventKind::Trigger:
                if (!contact.collider) return;
                scene.ForEachActiveComponent(*object, [&](Component& c) {
                    if (Collider* oc = other.collider.Get()) c.OnTriggerEnter(*oc);
                });
                break;
        }
    };
    deliver(e.a, e.b, e.normal * -1.0f, e.b.velocity - e.a.velocity);
    deliver(e.b, e.a, e.normal, e.a.velocity - e.b.velocity);
}

// ---------------------------------------------------------------------------------------------
// Materials and queries

std::shared_ptr<PhysicsMaterial2D> PhysicsWorld::LoadMaterial(std::string_view resourcePath) {
    const std::string key(resourcePath);
    if (auto it = materials_.find(key); it != materials_.end()) return it->second;
    auto material = std::make_shared<PhysicsMaterial2D>();
    material->name = key;
    materials_[key] = material;
    Engine* engine = Engine::Current();
    const std::filesystem::path file = engine ? engine->templates().ResolveFile(key, ".json") : std::filesystem::path{};
    const std::string what = "Physics: material \"" + key + "\" ";
    if (!engine) {
        Log::Warning(what + "cannot be loaded without a running engine; using the default surface");
        return material;
    }
    if (file.empty()) {
        Log::Warning(what + "is not a resource path inside the assets folder; using the default surface");
        return material;
    }
    std::ifstream in(file);
    if (!in) {
        Log::Warning(what + "cannot be read (" + file.string() + "); using the default surface");
        return material;
    }
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning(what + "is not a JSON object (" + file.string() + "); using the default surface");
        return material;
    }
    std::string problems;
    auto problem = [&problems](const std::string& text) {
        if (!problems.empty()) problems += ", ";
        problems += text;
    };
    for (const auto& [name, value] : j.items()) {
        float* target = name == "bounciness" ? &material->bounciness : name == "friction" ? &material->friction : nullptr;
        if (!target) {
            problem("unknown field \"" + name + "\"");
        } else if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
            problem("\"" + name + "\" must be a number of at least 0");
        } else {
            *target = value.get<float>();
        }
    }
    if (!problems.empty()) Log::Warning(what + "in " + file.string() + ": " + problems + "; defaults used there");
    return material;
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point) const {
    struct Query : b2QueryCallback {
        b2Vec2 p;
        Collider* hit = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if (!f->TestPoint(p)) return true;
            hit = ColliderOf(f);
            return false;
        }
    } q;
    if (!Finite(point)) return nullptr;
    q.p = ToB2(point);
    b2AABB box;
    box.lowerBound = q.p - b2Vec2(0.001f, 0.001f);
    box.upperBound = q.p + b2Vec2(0.001f, 0.001f);
    world_->QueryAABB(&q, box);
    return q.hit;
}

}  // namespace ov
