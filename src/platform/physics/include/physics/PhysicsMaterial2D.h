#pragma once
// Surface settings shared by every collider that references the same material. Materials live in
// assets/Physics/<name>.json ({"bounciness": 0.2, "friction": 0}) and are loaded once per world;
// changing a field changes every collider that uses it from the next physics step on.
#include <string>

namespace ov {

struct PhysicsMaterial2D {
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultBounciness = 0.0f;

    /// The resource path it was loaded from ("Physics/Player"); empty for one made in code.
    std::string name;
    /// Restitution, 0 (no bounce) to 1 (elastic).
    float bounciness = kDefaultBounciness;
    float friction = kDefaultFriction;
};

}  // namespace ov
