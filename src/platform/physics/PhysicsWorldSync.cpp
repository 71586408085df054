#include "physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "scene/GameObject.h"
#include "base/CompactSlots.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "physics/Collider.h"
#include "physics/PhysicsBody.h"
#include "physics/OutlineSplits.h"
#include "physics/PolygonDecomposition.h"
#include "physics/Rigidbody2D.h"
#include "physics/PhysicsWorldHelpers.h"

// PhysicsWorld: keeping Box2D in line with the scene, fixtures and the step.
namespace ov {

using namespace physics_helpers;

// ---------------------------------------------------------------------------------------------
// Keeping Box2D in line with the scene

void PhysicsWorld::RemoveDead() {
    // Dead colliders are dropped by the collider pass of SyncScene. A body component goes dead
    // unseen only by a deferred destroy, which puts its object on the scene's queue: the bodies
    // of those objects are all there is to check.
    std::sort(poseQueue_.begin(), poseQueue_.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->serial < b->serial; });
    std::vector<Rigidbody2D*> dead;
    for (PhysicsBody* pb : poseQueue_)
        if (pb->rigidbody && !pb->rigidbody->IsActiveAndEnabled()) dead.push_back(pb->rigidbody);
    for (Rigidbody2D* rb : dead) RemoveRigidbody(*rb);
    CompactSlots(colliders_, nullColliders_, &Collider::worldIndex_);
}

PhysicsBody* PhysicsWorld::FindBodyFor(const Collider& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->Parent()) {
        const ObjectRecord* record = RecordOf(o->Id());
        if (record && record->body && record->body->rigidbody) return record->body;
    }
    GameObject& own = c.gameObject();
    if (const ObjectRecord* record = RecordOf(own.Id()); record && record->body) return record->body;
    return CreateBody(own, nullptr);
}

void PhysicsWorld::Resolve(Collider& c) {
    PhysicsBody* want = FindBodyFor(c);
    if (want == c.body_) return;
    PhysicsBody* was = c.body_;
    Detach(c);
    c.body_ = want;
    want->colliders.push_back(&c);
    // Fixtures are stored in the space of their body, so a new body always means a new shape.
    c.shapeDirty_ = true;
    MarkCollider(c);
    // An implicit body exists only for its colliders and goes with the last one; a body with a
    // Rigidbody2D stays even when it has none.
    if (was && !was->rigidbody && was->colliders.empty()) DestroyBody(was);
}

void PhysicsWorld::ResolveAll() {
    topologyDirty_ = false;
    // A collider's body can change without any edit to the collider, as when a parent gains or
    // loses its Rigidbody2D, so all of them are asked again.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (Collider* c = colliders_[i]) Resolve(*c);
    ReleaseEmptyImplicitBodies();
}

void PhysicsWorld::ReleaseEmptyImplicitBodies() {
    // Gathered first, so that bodies_ is not changed while it is walked.
    std::vector<PhysicsBody*> empty;
    for (auto& pb : bodies_)
        if (!pb->rigidbody && pb->colliders.empty()) empty.push_back(pb.get());
    for (PhysicsBody* pb : empty) DestroyBody(pb);
}

void PhysicsWorld::WakeTouching(PhysicsBody& pb) {
    // Box2D lists a contact as soon as the bounding boxes overlap, so close neighbours that do not
    // quite touch are woken too.
    for (b2ContactEdge* e = pb.body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

void PhysicsWorld::PushPose(PhysicsBody& pb) {
    GameObject* o = pb.owner;
    const Vec2 scale = o->LossyScale();
    if (!SameBits(scale, pb.ownerScale)) {
        pb.ownerScale = scale;
        for (Collider* c : pb.colliders) {
            c->shapeDirty_ = true;
            MarkCollider(*c);
        }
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
    NativeBegin();
    pb.body->SetTransform(ToB2(p), rot * kDegToRad);
    NativeEnd();
    pb.bodyPosition = FromB2(pb.body->GetPosition());
    pb.bodyAngle = pb.body->GetAngle();
    // Box2D wakes nothing on a teleport: bodies resting on a moved platform must notice it.
    if (pb.body->GetType() != b2_staticBody) pb.body->SetAwake(true);
    WakeTouching(pb);
}

void PhysicsWorld::UpdateSurface(Collider& c) {
    // The call is made for its effect: sharedMaterial_ must match the new path before it is read
    // below.
    if (c.material_ != c.resolvedMaterialPath_) c.SharedMaterial();
    PhysicsMaterial2D* m = c.sharedMaterial_.get();
    const float friction = m ? m->friction : PhysicsMaterial2D::kDefaultFriction;
    const float bounciness = m ? m->bounciness : PhysicsMaterial2D::kDefaultBounciness;
    if (m != c.appliedMaterial_ || !SameBits(friction, c.appliedFriction_) ||
        !SameBits(bounciness, c.appliedBounciness_)) {
        // The raw values are remembered, not the corrected ones: a friction of -1 does not count
        // as changed again at the next look.
        c.appliedMaterial_ = m;
        c.appliedFriction_ = friction;
        c.appliedBounciness_ = bounciness;
        // Without fixtures there is nothing to set; Build reads the material itself.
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
    // Density needs no rebuild, since it acts only through the mass that ApplyMass computes.
    if (!SameBits(c.density_, c.appliedDensity_)) {
        c.appliedDensity_ = c.density_;
        if (c.body_) ApplyMass(*c.body_);
    }
}

namespace {

/// O still has the local pose a link of a built shape noted.
bool PoseHolds(const GameObject& o, const Vec3& position, float rotation, const Vec3& scale) {
    return SameBits3(o.localPosition(), position) && SameBits(o.localEulerAngles().z, rotation) &&
           SameBits3(o.localScale(), scale);
}

}  // namespace

bool PhysicsWorld::LinksHold(const Collider& c) const {
    if (!c.built_ || c.shapeDirty_ || !c.body_ || c.chain_.empty()) return false;
    const GameObject* o = &c.gameObject();
    for (const Collider::ChainLink& link : c.chain_) {
        if (o != link.object || !PoseHolds(*o, link.localPosition, link.rotation, link.localScale)) return false;
        o = o->Parent();
    }
    return o == c.body_->owner;
}

bool PhysicsWorld::NeedsBuild(Collider& c) {
    if (!c.built_ || c.shapeDirty_ || c.isTrigger_ != c.appliedTrigger_ || c.ShapeFieldsChanged()) return true;
    const GameObject* o = &c.gameObject();
    for (const Collider::ChainLink& link : c.chain_) {
        if (o != link.object) {
            Resolve(c);  // moved to another parent: maybe onto another body
            return true;
        }
        if (!PoseHolds(*o, link.localPosition, link.rotation, link.localScale)) return true;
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
    ++buildCount_;
    c.appliedTrigger_ = c.isTrigger_;
    c.refused_.clear();
    c.chain_.clear();
    for (const GameObject* o = &c.gameObject(); o && o != pb.owner; o = o->Parent())
        c.chain_.push_back({o, o->localPosition(), o->localEulerAngles().z, o->localScale()});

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
    fd.isSensor = c.isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    PhysicsMaterial2D* m = c.sharedMaterial_.get();
    fd.friction = SurfaceValue(m ? m->friction : PhysicsMaterial2D::kDefaultFriction,
                               PhysicsMaterial2D::kDefaultFriction, "friction", c);
    fd.restitution = SurfaceValue(m ? m->bounciness : PhysicsMaterial2D::kDefaultBounciness,
                                  PhysicsMaterial2D::kDefaultBounciness, "bounciness", c);
    c.appliedMaterial_ = m;
    c.appliedFriction_ = m ? m->friction : PhysicsMaterial2D::kDefaultFriction;
    c.appliedBounciness_ = m ? m->bounciness : PhysicsMaterial2D::kDefaultBounciness;
    c.appliedDensity_ = c.density_;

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
            NativeBegin();
            c.fixtures_.push_back(pb.body->CreateFixture(&fd));
            NativeEnd();
            break;
        }
        case ColliderGeometry::Kind::Polygon: {
            std::vector<Vec2> outline;
            for (Vec2 p : g.points) outline.push_back(toBody(p));
            const OutlineSplits::Pieces* pieces = splits_->Split(outline, error);
            if (!pieces) return refuse(error);
            for (const auto& piece : *pieces) {
                b2Vec2 v[b2_maxPolygonVertices];
                for (size_t i = 0; i < piece.size(); ++i) v[i] = ToB2(piece[i]);
                b2PolygonShape shape;
                shape.Set(v, static_cast<int32>(piece.size()));
                fd.shape = &shape;
                NativeBegin();
                c.fixtures_.push_back(pb.body->CreateFixture(&fd));
                NativeEnd();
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
                NativeBegin();
                c.fixtures_.push_back(pb.body->CreateFixture(&fd));
                NativeEnd();
            }
            break;
        }
    }
    ApplyMass(pb);
}

void PhysicsWorld::QueuePose(PhysicsBody& pb) {
    // The flag keeps a body in the queue at most once; SyncScene clears it before it pushes the
    // poses.
    if (pb.poseQueued) return;
    pb.poseQueued = true;
    poseQueue_.push_back(&pb);
}

void PhysicsWorld::MarkCollider(Collider& c) {
    // A collider that does not belong to this world is ignored, and one already queued is not
    // added twice.
    if (c.world_ != this || c.syncQueued_) return;
    c.syncQueued_ = true;
    colliderQueue_.push_back(&c);
}

void PhysicsWorld::TakeSceneChanges() {
    if (!scene_) return;
    scene_->TakeChanged(changed_);
    for (GameObject* o : changed_) {
        ObjectRecord* record = RecordOf(o->Id());
        if (!record) continue;
        if (record->body) QueuePose(*record->body);
        for (Collider* c : record->colliders) {
            // The shape of a built collider is in body space: a move of its body's object (or of
            // anything above it) moves the body, and a new scale is found by PushPose. Only a
            // change between the collider's object and its body's, or a destroy on the way, is
            // news for the collider itself.
            const bool onOwnBody = c->built_ && c->body_ && c->body_->owner == o && c->chain_.empty();
            if ((onOwnBody || LinksHold(*c)) && !o->IsDestroying() && !c->IsDestroying()) continue;
            MarkCollider(*c);
        }
    }
    changed_.clear();
}

void PhysicsWorld::WatchMaterial(const std::shared_ptr<PhysicsMaterial2D>& m) {
    if (!m) return;
    // The address alone is not enough: a new material may sit where a dead one was, and the
    // expired entry would then pass for it.
    for (const WatchedMaterial& w : watchedMaterials_)
        if (w.raw == m.get() && !w.material.expired()) return;
    watchedMaterials_.push_back({m, m.get(), m->friction, m->bounciness});
}

void PhysicsWorld::CheckMaterials() {
    // A material is shared: an edit of its fields reaches every collider that uses it. Nothing
    // edits them in most steps, so the colliders are only looked through when one did.
    for (size_t i = 0; i < watchedMaterials_.size();) {
        WatchedMaterial& w = watchedMaterials_[i];
        // Must come before raw is followed, as the watch holds only a weak reference. After the
        // erase the next entry sits at i, so i is not raised.
        if (w.material.expired()) {
            watchedMaterials_.erase(watchedMaterials_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!SameBits(w.raw->friction, w.friction) || !SameBits(w.raw->bounciness, w.bounciness)) {
            w.friction = w.raw->friction;
            w.bounciness = w.raw->bounciness;
            for (Collider* c : colliders_)
                if (c && c->sharedMaterial_.get() == w.raw) MarkCollider(*c);
        }
        ++i;
    }
}

void PhysicsWorld::SyncCollider(Collider& c, bool& released) {
    // A deferred destroy or a deactivation not yet seen by OnDisable takes it out now.
    if (!c.IsActiveAndEnabled()) {
        RemoveCollider(c);
        released = true;
        return;
    }
    // The body comes first because the calls below follow c.body_, and the surface before the
    // build because Build reads the material that UpdateSurface has settled.
    if (!c.body_) Resolve(c);
    PhysicsBody* before = c.body_;
    UpdateSurface(c);
    if (NeedsBuild(c)) Build(c);
    // The old body may already be destroyed here, so its pointer is only compared and not
    // followed.
    if (before != c.body_) released = true;
}

void PhysicsWorld::SyncScene() {
    // The same passes as over everything, in the same order (bodies by creation, colliders by
    // registration), over what changed: Box2D's results depend on the order of its changes.
    // Body settings need no pass: their setters apply them at once.
    TakeSceneChanges();
    CheckMaterials();
    if (poseQueue_.empty() && colliderQueue_.empty() && !topologyDirty_) {
        // Nothing moved, was made or went: the passes below would find nothing to do.
        posesSynced_ = collidersSynced_ = 0;
        return;
    }
    RemoveDead();
    if (topologyDirty_) ResolveAll();
    std::vector<PhysicsBody*>& poses = posesScratch_;
    poses.swap(poseQueue_);
    for (PhysicsBody* pb : poses) pb->poseQueued = false;
    posesSynced_ = poses.size();
    for (PhysicsBody* pb : poses) PushPose(*pb);
    poses.clear();

    std::vector<Collider*>& work = collidersScratch_;
    work.swap(colliderQueue_);
    std::sort(work.begin(), work.end(), [](const Collider* a, const Collider* b) { return a->worldIndex_ < b->worldIndex_; });
    for (Collider* c : work) c->syncQueued_ = false;
    collidersSynced_ = work.size();
    bool released = false;
    for (Collider* c : work) SyncCollider(*c, released);
    work.clear();
    if (released) ReleaseEmptyImplicitBodies();
}

void PhysicsWorld::QueueMove(PhysicsBody& pb) {
    if (pb.moveQueued) return;
    pb.moveQueued = true;
    moveQueue_.push_back(&pb);
}

void PhysicsWorld::CollectStepping() {
    // Static bodies hold still: a step has nothing to do for them unless a physics move was
    // asked of one. The rest go in creation order, as a pass over every body would take them.
    if (movingStale_) {
        movingBodies_.clear();
        for (PhysicsBody* pb : rigidBodies_)
            if (pb->body->GetType() != b2_staticBody) movingBodies_.push_back(pb);
        movingStale_ = false;
    }
    steppingList_ = &movingBodies_;
    if (moveQueue_.empty()) return;
    // The moving bodies are copied only when a move was asked. A queued body that is not static is
    // already among them, so just the static ones are added and none is stepped twice.
    stepping_ = movingBodies_;
    steppingList_ = &stepping_;
    for (PhysicsBody* pb : moveQueue_) {
        pb->moveQueued = false;
        if (pb->body->GetType() == b2_staticBody) stepping_.push_back(pb);
    }
    moveQueue_.clear();
    std::sort(stepping_.begin(), stepping_.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->serial < b->serial; });
}

void PhysicsWorld::Sync() { SyncScene(); }

void PhysicsWorld::BeforeStep(float dt) {
    SyncScene();
    CollectStepping();
    for (PhysicsBody* holder : *steppingList_) {
        PhysicsBody& pb = *holder;
        Rigidbody2D* rb = pb.rigidbody;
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
                NativeBegin();
                b->SetTransform(target, targetAngle);
                NativeEnd();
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
    // The bodies BeforeStep worked on: static ones that took no physics move hold still.
    for (PhysicsBody* holder : *steppingList_) {
        PhysicsBody& pb = *holder;
        b2Body* b = pb.body;
        if (pb.snapAfterStep) {
            pb.snapAfterStep = false;
            NativeBegin();
            b->SetTransform(ToB2(pb.snapPosition), pb.snapAngle);
            NativeEnd();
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
            if (!(p == b->GetPosition())) {
                NativeBegin();
                b->SetTransform(p, b->GetAngle());
                NativeEnd();
            }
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
        // The body is where it is: its object is not queued for this write (PushPose would find
        // nothing to do).
        o->WriteUnqueued([&] {
            if (moved) o->SetPosition(Vec3(pos.x, pos.y, o->Position().z));
            if (turned) o->SetLocalRotation(angle * kRadToDeg - (o->Parent() ? o->Parent()->WorldRotation() : 0.0f));
        });
        pb.bodyPosition = pos;
        pb.bodyAngle = angle;
        pb.ownerPosition = o->Position().xy();
        pb.ownerRotation = o->WorldRotation();
    }
}

void PhysicsWorld::PhysicsStep(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    lastDt_ = dt;
    if (onStepMeasured) return MeasuredStep(dt);
    BeforeStep(dt);
    ++stepCount_;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    AfterStep();
    CollectAndDispatch();
}

void PhysicsWorld::MeasuredStep(float dt) {
    // The same calls in the same order as PhysicsStep, a clock read between each two.
    using Clock = std::chrono::steady_clock;
    const auto nanos = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::nano>(b - a).count();
    };
    StepCost cost;
    const auto timed = [&cost] { return 2 * (cost.callbacksTimed + cost.box2dOutsideTimed); };
    measuring_ = &cost;
    const Clock::time_point t0 = Clock::now();
    BeforeStep(dt);
    const Clock::time_point t1 = Clock::now();
    cost.readsInside[0] = timed();
    ++stepCount_;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    const Clock::time_point t2 = Clock::now();
    AfterStep();
    const Clock::time_point t3 = Clock::now();
    cost.readsInside[2] = timed() - cost.readsInside[0];
    CollectAndDispatch();
    const Clock::time_point t4 = Clock::now();
    cost.readsInside[3] = timed() - cost.readsInside[0] - cost.readsInside[2];
    measuring_ = nullptr;
    cost.whole = nanos(t0, t4);
    cost.sync = nanos(t0, t1);
    cost.box2d = nanos(t1, t2);
    cost.writeBack = nanos(t2, t3);
    cost.dispatch = nanos(t3, t4);
    // The callback may unset itself: keep it alive through the call.
    const std::function<void(const StepCost&)> report = onStepMeasured;
    report(cost);
}

int64_t PhysicsWorld::SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PhysicsWorld::NoteNative() {
    measuring_->box2dOutside += double(SteadyNanos() - nativeStart_);
    ++measuring_->box2dOutsideTimed;
}

}  // namespace ov
