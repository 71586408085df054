#pragma once
// What a contact callback is told about the touch, seen from the object receiving it.
#include "base/Math.h"

namespace ov {

class Collider;
class GameObject;
class Rigidbody2D;

struct Contact {
    /// The other collider; null when it is gone by the time the callback runs.
    Collider* collider = nullptr;
    /// The other collider's object; null when it is gone.
    GameObject* other = nullptr;
    /// The other collider's body component, or null (a collider on an implicit static body).
    Rigidbody2D* otherRigidbody = nullptr;
    /// The collider of the receiving object that takes part in the touch; null when it is gone.
    Collider* thisCollider = nullptr;
    /// Unit normal pointing from the other collider towards this one (zero for an ended touch).
    Vec2 normal;
    /// World point of the touch: the mean of the manifold points (zero for an ended touch).
    Vec2 point;
    /// Velocity of the other body relative to this one at the touch point, in metres a second.
    Vec2 relativeVelocity;
};

}  // namespace ov
