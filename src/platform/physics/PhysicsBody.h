#pragma once
// The world's record of one Box2D body: who owns it, which colliders are on it, and the pose last
// exchanged with the owner's transform (so that only real moves are pushed or written back).
// Internal to the physics folder.
#include <vector>

#include "base/Math.h"
#include "scene/Object.h"

class b2Body;

namespace ov {

class Collider;
class GameObject;
class Rigidbody2D;

class PhysicsBody {
public:
    b2Body* body = nullptr;
    GameObject* owner = nullptr;
    Handle<GameObject> ownerHandle;
    ObjectId ownerId;
    /// Null for the implicit static body of an object that has colliders but no Rigidbody2D.
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Collider*> colliders;
    /// Creation order: the world's list of bodies is in this order.
    uint64_t serial = 0;
    bool poseQueued = false;
    bool moveQueued = false;

    // The owner's world pose as last pushed to or read from the body (bitwise compared).
    Vec2 ownerPosition;
    float ownerRotation = 0;  // degrees
    Vec2 ownerScale{1, 1};
    // The body's pose as last set or read, in Box2D's own terms.
    Vec2 bodyPosition;
    float bodyAngle = 0;  // radians
    bool reportedBadPose = false;

    // Settings as last applied, to notice field edits.
    int appliedType = -1;
    bool appliedSimulated = true;
    float appliedGravityScale = 1, appliedLinearDrag = 0, appliedAngularDrag = 0, appliedMass = 1;
    bool appliedAutoMass = false;
    int appliedConstraints = 0;
    bool reportedBadSetting = false;

    // A kinematic physics move rides on a velocity for one step; the real one comes back after.
    bool restoreVelocity = false;
    Vec2 savedVelocity;
    float savedAngularVelocity = 0;
    bool snapAfterStep = false;
    Vec2 snapPosition;
    float snapAngle = 0;
    // Frozen axes hold these coordinates.
    Vec2 frozenAt;
};

}  // namespace ov
