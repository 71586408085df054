#pragma once
// The 2D physics world: a Box2D world stepped once per fixed step, kept in line with the scene
// (bodies follow transforms, colliders follow their objects), and the contact and trigger
// callbacks dispatched after each step. docs/physics.md has the rules.
//
//   PhysicsStep   apply changes (pending colliders, moved transforms, settings, physics moves),
//                 step, write dynamic poses back, dispatch: begins, continues, ends, trigger entries
//   Changes       only what changed is looked at: colliders whose fields, material, object or
//                 parents changed, bodies whose owner moved (the scene queues watched objects);
//                 they are taken in the order of the world's lists, as a full pass would
//   Contacts      the Box2D listener only records; pairs are counted per collider pair
//   Materials     LoadMaterial caches assets/<path>.json once per world
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Math.h"
#include "scene/Object.h"
#include "engine/Subsystem.h"
#include "physics/Contact.h"
#include "physics/PhysicsMaterial2D.h"

class b2World;
class b2Contact;

namespace ov {

class Collider;
class GameObject;
class OutlineSplits;
class PhysicsBody;
class Rigidbody2D;
class Scene;

class PhysicsWorld : public Subsystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    /// One fixed step of DT seconds with everything around it (see the index above).
    void PhysicsStep(float dt) override;
    /// Brings Box2D in line with the scene now; PhysicsStep does it first anyway.
    void Sync();

    /// The shared material of a resource path ("Physics/Player" is assets/Physics/Player.json),
    /// read once and cached. A missing or broken file logs one line and gives default values.
    std::shared_ptr<PhysicsMaterial2D> LoadMaterial(std::string_view resourcePath);

    /// Steps taken so far.
    uint64_t StepCount() const { return stepCount_; }
    /// Box2D bodies in the world (implicit static ones included).
    int BodyCount() const;
    /// Collider pairs touching now.
    size_t TouchingPairCount() const;
    /// Colliders looked at by the last Sync (every step syncs first), and shapes built so far.
    size_t CollidersSyncedLastTime() const { return collidersSynced_; }
    /// Polygon outlines whose split was taken from an earlier one (a repeated wall, a collider on again).
    uint64_t SplitsReused() const;
    /// Bodies whose object's pose the last Sync looked at (their objects moved or were queued).
    size_t PosesSyncedLastTime() const { return posesSynced_; }
    uint64_t BuildCount() const { return buildCount_; }
    /// 0 while a body is awake and time runs: bodies in motion keep frames coming.
    double IdleWait() const override;

    /// The first collider containing POINT, or null.
    Collider* OverlapPoint(Vec2 point) const;

    /// One shape of a collider as Box2D holds it now, in world coordinates: a circle, a convex
    /// polygon (a piece of a split outline), or the open line of a chain or edge.
    struct ShapeOutline {
        const Collider* collider = nullptr;
        bool trigger = false;
        bool circle = false;
        bool closed = true;
        /// Polygon corners in order, or the line's points.
        std::vector<Vec2> points;
        Vec2 centre{};
        float radius = 0;
    };
    /// Visits every shape of the enabled bodies, bodies in creation order (debug drawing).
    void ForEachShape(const std::function<void(const ShapeOutline&)>& visit) const;

    /// The Box2D world beneath, for benchmarks that time its own step inside this one.
    const b2World& Native() const { return *world_; }

    /// What one PhysicsStep cost, in nanoseconds of the steady clock: the whole step and its
    /// parts, b2World::Step among them (benchmarks put the rest beside it).
    struct StepCost {
        double whole = 0;
        double sync = 0;          // catching up with the scene, physics moves, frozen axes
        double box2d = 0;         // b2World::Step, the contact listener's records included
        double writeBack = 0;     // poses and velocities back to the objects
        double dispatch = 0;      // the contact ledger and the contact and trigger callbacks
        double callbacks = 0;     // of dispatch: the game's own callbacks, a clock read around each
        double box2dOutside = 0;  // of sync and write back: Box2D's own calls (moving bodies, fixtures)
        int callbacksTimed = 0, box2dOutsideTimed = 0;
        /// Clock reads made inside sync, b2World::Step, write back and dispatch (two for each
        /// call timed apart) besides the two bounding each: a benchmark takes their cost off.
        int readsInside[4] = {};
    };
    /// Called after every step with its cost while set; unset, a step reads no clock.
    std::function<void(const StepCost&)> onStepMeasured;

private:
    friend class Rigidbody2D;
    friend class Collider;
    class Listener;

    struct PairKey {
        uint64_t a, b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
    };
    struct PairState {
        Handle<Collider> a, b;
        Handle<GameObject> objectA, objectB;
        int touching = 0;
        bool sensor = false;
        bool suspended = false;  // every touch was dropped by a rebuild; may come back this step
        uint64_t beganAt = 0;
        uint64_t stayedAt = 0;
    };
    struct Side {
        Handle<Collider> collider;
        Handle<GameObject> object;
        Handle<Rigidbody2D> rigidbody;
        Vec2 velocity;  // of the body at the touch point
    };
    enum class EventKind { Begin, Stay, End, Trigger };
    struct Event {
        EventKind kind;
        Side a, b;
        Vec2 normal;  // from a towards b
        Vec2 point;
    };

    // Registration, called by the components.
    void AddRigidbody(Rigidbody2D& rb);
    void RemoveRigidbody(Rigidbody2D& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    /// Puts C on the list of colliders to look at in the next sync.
    void MarkCollider(Collider& c);
    /// Field edits of M reach the colliders that use it from the next step on.
    void WatchMaterial(const std::shared_ptr<PhysicsMaterial2D>& m);
    void ApplySettings(PhysicsBody& pb);
    void ApplyMass(PhysicsBody& pb);

    // Upkeep.
    void RemoveDead();
    void ResolveAll();
    void Resolve(Collider& c);
    PhysicsBody* FindBodyFor(const Collider& c);
    PhysicsBody* CreateBody(GameObject& owner, Rigidbody2D* rb);
    void DestroyBody(PhysicsBody* pb);
    void Detach(Collider& c);
    void DestroyFixtures(Collider& c);
    void Build(Collider& c);
    bool NeedsBuild(Collider& c);
    /// C is built on its body through objects that keep their parents and local poses.
    bool LinksHold(const Collider& c) const;
    void UpdateSurface(Collider& c);
    void PushPose(PhysicsBody& pb);
    void BeforeStep(float dt);
    void AfterStep();
    void MeasuredStep(float dt);
    void SetType(PhysicsBody& pb, int type);
    void SyncScene();
    void TakeSceneChanges();
    void CheckMaterials();
    void QueuePose(PhysicsBody& pb);
    /// A physics move asked of PB's body: looked at in the next step even if it is static.
    void QueueMove(PhysicsBody& pb);
    void CollectStepping();
    void SyncCollider(Collider& c, bool& released);
    void ReleaseEmptyImplicitBodies();
    void WakeTouching(PhysicsBody& pb);

    // Contacts.
    static PairKey KeyOf(const Collider* a, const Collider* b);
    Side MakeSide(Collider* c, const Vec2& point) const;
    void RecordBegin(b2Contact* contact);
    void RecordEnd(b2Contact* contact);
    void CollectAndDispatch();
    void Dispatch(const Event& e);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<OutlineSplits> splits_;             // polygon outlines split so far
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // creation order
    std::vector<PhysicsBody*> rigidBodies_;             // those with a Rigidbody2D, in the same order
    std::vector<PhysicsBody*> poseQueue_;               // owners moved since the last sync
    std::vector<PhysicsBody*> moveQueue_;               // physics moves asked since the last step
    std::vector<PhysicsBody*> movingBodies_;            // rigid bodies that are not static
    std::vector<PhysicsBody*> stepping_;                // moving ones and static ones moved, when any
    const std::vector<PhysicsBody*>* steppingList_ = &movingBodies_;  // those a step works on
    std::vector<PhysicsBody*> posesScratch_;
    std::vector<Collider*> collidersScratch_;
    bool movingStale_ = true;
    std::vector<Collider*> colliderQueue_;              // colliders to look at in the next sync
    struct WatchedMaterial {
        std::weak_ptr<PhysicsMaterial2D> material;
        const PhysicsMaterial2D* raw;
        float friction, bounciness;
    };
    std::vector<WatchedMaterial> watchedMaterials_;
    Scene* scene_ = nullptr;
    std::vector<GameObject*> changed_;
    uint64_t nextBodySerial_ = 0;
    size_t collidersSynced_ = 0;
    size_t posesSynced_ = 0;
    uint64_t buildCount_ = 0;
    /// What the world holds of one scene object: the body it owns and its registered colliders.
    struct ObjectRecord {
        ObjectId id;  // null while no object of this slot has either
        PhysicsBody* body = nullptr;
        std::vector<Collider*> colliders;
    };
    /// By the object's id slot: every step looks up the objects that moved, without hashing.
    std::vector<ObjectRecord> records_;
    ObjectRecord* RecordOf(ObjectId id);
    ObjectRecord& RecordFor(ObjectId id);
    void DropIfEmpty(ObjectRecord& record);
    std::vector<Collider*> colliders_;  // registration order; null slots for removed ones
    size_t nullColliders_ = 0;
    std::unordered_map<PairKey, PairState, PairKeyHash> pairs_;
    std::vector<Event> recorded_;  // begins, ends and trigger entries since the last dispatch
    std::vector<Event> recordedScratch_, eventsScratch_;
    std::vector<std::pair<PairKey, PairState>> goneScratch_;
    std::unordered_map<std::string, std::shared_ptr<PhysicsMaterial2D>> materials_;
    uint64_t stepCount_ = 0;
    bool topologyDirty_ = false;
    bool suspendEnds_ = false;
    bool anySuspended_ = false;  // a touch was suspended since the last dispatch
    StepCost* measuring_ = nullptr;  // the step being measured, while its callbacks are timed
    // A measured step times Box2D's own calls outside b2World::Step apart; otherwise nothing.
    void NativeBegin() {
        if (measuring_) nativeStart_ = SteadyNanos();
    }
    void NativeEnd() {
        if (measuring_) NoteNative();
    }
    static int64_t SteadyNanos();
    void NoteNative();
    int64_t nativeStart_ = 0;
    float lastDt_ = 0.02f;
};

}  // namespace ov
