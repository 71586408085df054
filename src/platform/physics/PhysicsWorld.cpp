/*
 * Ties colliders and rigidbodies to Box2D bodies as they join and leave the world. A rigidbody
 * gets its body at once, while a collider is only marked, and a later sync places it. The body
 * list owns the PhysicsBody objects; the other lists, the queues, the per-object records and
 * Box2D's user data hold plain pointers to them. Whatever removes a body or collider must
 * therefore clear those pointers first.
 */
#include "physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "physics/Collider.h"
#include "physics/OutlineSplits.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorldHelpers.h"
#include "physics/Rigidbody2D.h"

namespace ov {

using namespace physics_helpers;

// Passes Box2D's contact callbacks on to the ledger. They arrive in the middle of Box2D calls, so
// the handlers only record; game callbacks run later, from CollectAndDispatch.
class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { world_.RecordBegin(contact); }
    void EndContact(b2Contact* contact) override { world_.RecordEnd(contact); }

private:
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)),
      splits_(std::make_unique<OutlineSplits>()) {
    world_->SetContactListener(listener_.get());
    // Components enabled before the world existed join it now.
    if (Engine* engine = Engine::Current()) {
        // Rigidbodies go first, so an object's real body is there before its colliders join.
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
    // The components can outlive the world. Nulling world_ lets AddCollider on another world
    // accept them, since it turns away a collider that already has one. Fixture pointers are just
    // forgotten, because the Box2D world frees the fixtures itself.
    for (Collider* c : colliders_) {
        if (!c) continue;
        c->world_ = nullptr;
        c->body_ = nullptr;
        c->fixtures_.clear();
        c->chain_.clear();
        c->built_ = false;
        c->syncQueued_ = false;
        c->worldIndex_ = static_cast<size_t>(-1);
    }
    colliderQueue_.clear();
    poseQueue_.clear();
    moveQueue_.clear();
    movingBodies_.clear();
    stepping_.clear();
    rigidBodies_.clear();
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

uint64_t PhysicsWorld::SplitsReused() const { return splits_->Reused(); }

// Includes the implicit static bodies, so the count can exceed the number of rigidbodies.
int PhysicsWorld::BodyCount() const { return world_->GetBodyCount(); }

// Gives 0 while a body that can move is awake, and kNoWake when time stands still or all such
// bodies sleep. Static bodies are passed over because Box2D does not put them to sleep.
double PhysicsWorld::IdleWait() const {
    if (Time::Current().timeScale <= 0) return kNoWake;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsAwake()) return 0;
    return kNoWake;
}

// Suspended pairs stay in the table with a touching count of 0, so the table's size would be too
// high.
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
    if (ObjectRecord* record = RecordOf(owner.Id()); record && record->body) {
        if (record->body->rigidbody) {
            Log::Warning("Physics: " + owner.Path() + " has a second Rigidbody2D; only the first one simulates");
            return;
        }
        // The object's colliders sat on an implicit static body; the real body takes them.
        PhysicsBody* implicit = record->body;
        // Copied because Detach erases from the body's own list. Detach also marks each collider,
        // so the next sync can put it on the new body.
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
        // Kept on the component so that CreateBody can hand the motion back if it is added again.
        // Box2D turns in radians, the component in degrees: about 3.14 radians per second is
        // stored as 180.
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
    // The collider remembers its slot. Removal nulls the slot instead of closing the gap, so with
    // three colliders, taking out slot 1 leaves slot 2 correct for the third.
    c.worldIndex_ = colliders_.size();
    colliders_.push_back(&c);
    c.built_ = false;
    c.shapeDirty_ = true;
    topologyDirty_ = true;
    MarkCollider(c);
    WatchMaterial(c.sharedMaterial_);
    GameObject& o = c.gameObject();
    RecordFor(o.Id()).colliders.push_back(&c);
    scene_ = &o.scene();
    o.WatchChanges();
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    // Remembered now because Detach clears body_, and the check at the end still needs it.
    PhysicsBody* was = c.body_;
    Detach(c);
    // Must follow Detach, which marks the collider for a sync; cleared earlier, the queue could
    // keep a pointer to a collider that has left.
    if (c.syncQueued_) {
        c.syncQueued_ = false;
        colliderQueue_.erase(std::find(colliderQueue_.begin(), colliderQueue_.end(), &c));
    }
    if (ObjectRecord* record = RecordOf(c.gameObject().Id())) {
        std::vector<Collider*>& list = record->colliders;
        if (auto at = std::find(list.begin(), list.end(), &c); at != list.end()) list.erase(at);
        DropIfEmpty(*record);
    }
    if (c.worldIndex_ < colliders_.size() && colliders_[c.worldIndex_] == &c) {
        colliders_[c.worldIndex_] = nullptr;
        ++nullColliders_;
    }
    c.world_ = nullptr;
    c.worldIndex_ = static_cast<size_t>(-1);
    // An implicit static body exists only for its colliders and goes with the last one. Its record
    // survived DropIfEmpty above because the body was still set; DestroyBody drops it.
    if (was && !was->rigidbody && was->colliders.empty()) DestroyBody(was);
}

PhysicsWorld::ObjectRecord* PhysicsWorld::RecordOf(ObjectId id) {
    if (id.index >= records_.size()) return nullptr;
    ObjectRecord& record = records_[id.index];
    // The whole id must match, not just the index: index 5 with generation 2 does not find a
    // record kept for index 5 with generation 1.
    return record.id == id && !id.IsNull() ? &record : nullptr;
}

PhysicsWorld::ObjectRecord& PhysicsWorld::RecordFor(ObjectId id) {
    // Growing can move the records, so a pointer or reference to one must not be held across this
    // call. Index 7 with three records grows the list to eight.
    if (id.index >= records_.size()) records_.resize(id.index + 1);
    ObjectRecord& record = records_[id.index];
    // A slot left by an object that went is taken over (its record was dropped when it emptied).
    if (record.id != id) record = ObjectRecord{id, nullptr, {}};
    return record;
}

void PhysicsWorld::DropIfEmpty(ObjectRecord& record) {
    if (!record.body && record.colliders.empty()) record = ObjectRecord{};
}

PhysicsBody* PhysicsWorld::CreateBody(GameObject& owner, Rigidbody2D* rb) {
    auto pb = std::make_unique<PhysicsBody>();
    pb->owner = &owner;
    pb->ownerHandle = &owner;
    pb->ownerId = owner.Id();
    pb->rigidbody = rb;
    pb->serial = nextBodySerial_++;
    scene_ = &owner.scene();
    owner.WatchChanges();
    const Vec3 p = owner.Position();
    const float rot = owner.WorldRotation();
    pb->ownerPosition = p.xy();
    pb->ownerRotation = rot;
    pb->ownerScale = owner.LossyScale();
    b2BodyDef def;
    // Each body starts static. With a rigidbody, ApplySettings below sets the real type, as
    // appliedType starts at -1 and so differs from any valid one.
    def.type = b2_staticBody;
    if (Finite(p.xy()) && std::isfinite(rot)) {
        def.position = ToB2(p.xy());
        def.angle = rot * kDegToRad;
    } else {
        Log::Warning("Physics: " + owner.Path() + " has a position or rotation that is not a number; its body "
                     "starts at the origin");
        pb->reportedBadPose = true;
    }
    // The pointer stays good when the unique_ptr moves into the list, since the object itself does
    // not move.
    def.userData.pointer = reinterpret_cast<uintptr_t>(pb.get());
    pb->body = world_->CreateBody(&def);
    pb->bodyPosition = FromB2(pb->body->GetPosition());
    pb->bodyAngle = pb->body->GetAngle();
    PhysicsBody* raw = pb.get();
    RecordFor(owner.Id()).body = raw;
    bodies_.push_back(std::move(pb));
    if (rb) {
        rigidBodies_.push_back(raw);
        movingStale_ = true;
    }
    if (rb) {
        // Settings come before velocities because Box2D ignores a velocity set on a static body.
        // Reading both back afterwards leaves the component with what the body really has, so a
        // value that is not finite does not linger there.
        ApplySettings(*raw);
        if (raw->body->GetType() != b2_staticBody) {
            if (Finite(rb->velocity_)) raw->body->SetLinearVelocity(ToB2(rb->velocity_));
            if (std::isfinite(rb->angularVelocity_)) raw->body->SetAngularVelocity(rb->angularVelocity_ * kDegToRad);
        }
        rb->velocity_ = FromB2(raw->body->GetLinearVelocity());
        rb->angularVelocity_ = raw->body->GetAngularVelocity() * kRadToDeg;
        if (rb->HasPendingMove()) QueueMove(*raw);
    }
    return raw;
}

void PhysicsWorld::DestroyBody(PhysicsBody* pb) {
    // Detach edits the body's list, hence the copy. The body's entry in bodies_ is erased last,
    // because that frees pb, which the steps before still read.
    std::vector<Collider*> left = pb->colliders;
    for (Collider* c : left) Detach(*c);
    world_->DestroyBody(pb->body);
    if (ObjectRecord* record = RecordOf(pb->ownerId); record && record->body == pb) {
        record->body = nullptr;
        DropIfEmpty(*record);
    }
    if (pb->rigidbody) {
        rigidBodies_.erase(std::find(rigidBodies_.begin(), rigidBodies_.end(), pb));
        movingStale_ = true;
    }
    if (pb->poseQueued) poseQueue_.erase(std::find(poseQueue_.begin(), poseQueue_.end(), pb));
    if (pb->moveQueued) moveQueue_.erase(std::find(moveQueue_.begin(), moveQueue_.end(), pb));
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [pb](const auto& p) { return p.get() == pb; });
    if (it != bodies_.end()) bodies_.erase(it);
}

void PhysicsWorld::Detach(Collider& c) {
    // Needs body_ still set, as the fixtures are destroyed through it. The mass is worked out
    // after the collider leaves the list, so only the remaining shapes count.
    DestroyFixtures(c);
    if (PhysicsBody* pb = c.body_) {
        auto it = std::find(pb->colliders.begin(), pb->colliders.end(), &c);
        if (it != pb->colliders.end()) pb->colliders.erase(it);
        ApplyMass(*pb);
    }
    c.body_ = nullptr;
    c.built_ = false;
    c.chain_.clear();
    // Off its body: the next sync finds it another one (or it has left the world).
    MarkCollider(c);
}

void PhysicsWorld::DestroyFixtures(Collider& c) {
    if (c.body_)
        for (b2Fixture* f : c.fixtures_) {
            // Destroying a touching fixture makes Box2D report the end of the contact, so
            // RecordEnd can run inside this call.
            NativeBegin();
            c.body_->body->DestroyFixture(f);
            NativeEnd();
        }
    c.fixtures_.clear();
}

}  // namespace ov
