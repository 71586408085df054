#pragma once
// Small conversions and checks the parts of PhysicsWorld share (the class is split by concern
// over PhysicsWorld*.cpp). Engine-internal: it sees Box2D.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/Log.h"
#include "base/Math.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"
#include "scene/Object.h"

namespace ov::physics_helpers {

inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider* ColliderOf(b2Fixture* f) { return f ? reinterpret_cast<Collider*>(f->GetUserData().pointer) : nullptr; }

inline uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

inline bool SameBits3(const Vec3& a, const Vec3& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

// Friction and bounciness Box2D can use; bad values fall back with one line per change.
inline float SurfaceValue(float v, float fallback, const char* what, const Collider& c) {
    if (std::isfinite(v) && v >= 0) return v;
    Log::Warning("Physics: " + c.gameObject().Path() + " " + c.TypeName() + " has a material " + what +
                 " that is negative or not a number; using " + std::to_string(fallback));
    return fallback;
}

inline void ManifoldOf(b2Contact* k, Vec2& normal, Vec2& point) {
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    const int n = k->GetManifold()->pointCount;
    normal = n > 0 ? FromB2(wm.normal) : Vec2{};
    Vec2 sum{};
    for (int i = 0; i < n; ++i) sum += FromB2(wm.points[i]);
    point = n > 0 ? sum / static_cast<float>(n) : Vec2{};
}

}  // namespace ov::physics_helpers
