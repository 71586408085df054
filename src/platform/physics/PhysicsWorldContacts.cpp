#include "physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "physics/Collider.h"
#include "physics/PhysicsBody.h"
#include "physics/Rigidbody2D.h"
#include "physics/PhysicsWorldHelpers.h"

// PhysicsWorld: the contact ledger and its dispatch.
namespace ov {

using namespace physics_helpers;

// ---------------------------------------------------------------------------------------------
// Contacts

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider* a, const Collider* b) {
    // The smaller id goes first, so the key does not depend on which fixture Box2D calls A: ids
    // packed to 9 and 4 give {4, 9} either way.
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
    // A suspended pair that returns as the same kind resumes without an event. Its beganAt stays
    // old, so CollectAndDispatch reports it as continuing in this very step.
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
    // A collider built from several fixtures can have several contacts with the same partner. Only
    // the first one, taking the count from 0 to 1, is a begin.
    if (s.touching++ > 0) return;
    s.sensor = sensor;
    s.beganAt = stepCount_;
    s.a = ca;
    s.b = cb;
    s.objectA = &ca->gameObject();
    s.objectB = &cb->gameObject();
    // Point and velocities are taken while the touch is recorded; by the dispatch the solver may
    // have changed the speeds of the impact.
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
    // The touch lasts until the last contact of the pair is gone: with three contacts, the first
    // two ends only lower the count.
    if (--s.touching > 0) return;
    if (suspendEnds_) {
        s.suspended = true;
        anySuspended_ = true;
        return;
    }
    // Copied before the erase, which leaves s dangling.
    const bool sensor = s.sensor;
    pairs_.erase(it);
    if (!sensor) recorded_.push_back(Event{EventKind::End, MakeSide(ca, {}), MakeSide(cb, {}), {}, {}});
}

void PhysicsWorld::CollectAndDispatch() {
    // The lists are kept from step to step (a step allocates nothing); callbacks do not step.
    std::vector<Event>& recorded = recordedScratch_;
    recorded.clear();
    recorded.swap(recorded_);

    // Touches dropped by a rebuild that did not come back in this step have ended.
    std::vector<std::pair<PairKey, PairState>>& gone = goneScratch_;
    gone.clear();
    // Only a rebuild or a type change suspends touches; most steps have none to look for.
    for (auto it = anySuspended_ ? pairs_.begin() : pairs_.end(); it != pairs_.end();) {
        if (it->second.suspended && it->second.touching == 0) {
            gone.emplace_back(it->first, it->second);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    anySuspended_ = false;
    std::sort(gone.begin(), gone.end(), [](const auto& x, const auto& y) {
        return x.first.a != y.first.a ? x.first.a < y.first.a : x.first.b < y.first.b;
    });

    std::vector<Event>& events = eventsScratch_;
    events.clear();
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
    for (const Event& e : events) {
        if (!measuring_) {
            Dispatch(e);
            continue;
        }
        // A measured step tells the game's callbacks apart from the ledger around them.
        StepCost* cost = measuring_;
        const auto t0 = std::chrono::steady_clock::now();
        Dispatch(e);
        cost->callbacks += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++cost->callbacksTimed;
    }
}

// Each event is delivered twice, once from the view of either side. Handles are looked up again
// here because an earlier callback of the same batch may have destroyed or deactivated a side.
void PhysicsWorld::Dispatch(const Event& e) {
    auto deliver = [&](const Side& self, const Side& other, Vec2 normal, Vec2 relativeVelocity) {
        GameObject* object = self.object.Get();
        if (!object || object->IsDestroying() || !object->ActiveInHierarchy()) return;
        Collider* own = self.collider.Get();
        // An end goes through without a live collider of its own, as losing that collider is one
        // way for a touch to end.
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
                    // Looked up for each component: the OnTriggerEnter before it may have
                    // destroyed the other collider.
                    if (Collider* oc = other.collider.Get()) c.OnTriggerEnter(*oc);
                });
                break;
        }
    };
    // Each side gets the normal pointing from the other towards itself, and the other's velocity
    // minus its own. With a moving at (3, 0) into a resting b on its right, a gets normal (-1, 0)
    // and velocity (-3, 0), b the opposite.
    deliver(e.a, e.b, e.normal * -1.0f, e.b.velocity - e.a.velocity);
    deliver(e.b, e.a, e.normal, e.a.velocity - e.b.velocity);
}

}  // namespace ov
