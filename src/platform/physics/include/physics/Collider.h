#pragma once
// Base of the 2D collider components. A collider belongs to the nearest Rigidbody2D on its object
// or an ancestor; without one it goes on a static body owned by its own object (docs/physics.md).
// Shapes are given in the object's local space and follow its world transform, scale included.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "scene/Component.h"
#include "base/Math.h"
#include "templates/TypeRegistry.h"
#include "physics/PhysicsMaterial2D.h"

class b2Fixture;

namespace ov {

class PhysicsBody;
class PhysicsWorld;
class Rigidbody2D;

/// Bitwise comparison, so that a NaN field reads as unchanged and is refused only once.
/// Compared as integers: these run for every moving body every step, and a library memcmp call
/// for four or eight bytes costs more than the compare.
inline bool SameBits(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
inline bool SameBits(const Vec2& a, const Vec2& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }
inline bool SameBits(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec2)) == 0);
}

/// A collider's outline in its object's local space, before scaling and splitting.
struct ColliderGeometry {
    enum class Kind { Circle, Polygon, Chain };
    Kind kind = Kind::Polygon;
    /// Circle: the centre. Polygon: the outline in order. Chain: the open line of segments.
    std::vector<Vec2> points;
    float radius = 0;
};

class Collider : public Component {
public:
    ~Collider() override;

    // The fields are written through the setters, which tell the world that this collider
    // changed: it looks at no other collider in a step.
    /// A trigger reports entries (OnTriggerEnter) and does not push anything.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Mass per square metre, used when the body has useAutoMass.
    float density() const { return density_; }
    void SetDensity(float density);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    /// Resource path of a shared material ("Physics/Player"); empty for the default surface.
    const std::string& material() const { return material_; }
    void SetMaterial(std::string path);

    /// The material in use, shared with every collider that names the same path; loaded on first
    /// use (null without a material or without a world). Edit its fields to change them all.
    std::shared_ptr<PhysicsMaterial2D> SharedMaterial();
    /// Uses M from the next step on; null falls back to the default surface (friction 0.4, no
    /// bounce). The path in `material` is not read again until it changes.
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m);

    /// The body component this collider belongs to, or null (implicit static body, or no world).
    Rigidbody2D* attachedRigidbody() const;
    /// Number of Box2D fixtures the collider has now (a concave polygon has one a piece; a refused
    /// shape has none).
    size_t FixtureCount() const { return fixtures_.size(); }
    /// The reason the last shape was refused, empty when it was accepted.
    const std::string& RefusedReason() const { return refused_; }
    /// Asks for the shape to be rebuilt before the next step even if no field looks changed.
    void MarkShapeDirty();

    /// The outline from the fields, or false with the reason when the fields themselves are bad.
    virtual bool Describe(ColliderGeometry& out, std::string& error) const = 0;

    /// Fields shared by every collider type, for their registrations.
    template <class T>
    static void DeclareCommonFields(TypeBuilder<T>& t) {
        t.template Field<bool>("isTrigger", &T::isTrigger_);
        t.template Field<float>("density", &T::density_);
        t.template Field<Vec2>("offset", &T::offset_);
        t.template Field<std::string>("material", &T::material_);
    }

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    /// True when this kind's own shape fields (size, radius, points) differ from those of the
    /// last build; the offset is compared here.
    virtual bool OwnShapeChanged() const = 0;
    /// Remembers this kind's own shape fields as built.
    virtual void RememberOwnShape() = 0;
    /// Tells the world that something about this collider changed (a field, its material).
    void MarkChanged();

    bool isTrigger_ = false;
    float density_ = 1;
    Vec2 offset_{};
    std::string material_;

private:
    friend class PhysicsWorld;
    friend class PhysicsBody;

    /// True when the fields that make the shape differ from those of the last build.
    bool ShapeFieldsChanged() const { return !SameBits(offset_, builtOffset_) || OwnShapeChanged(); }
    /// Remembers the shape fields as built.
    void RememberShapeFields() {
        builtOffset_ = offset_;
        RememberOwnShape();
    }

    struct ChainLink {
        const GameObject* object;
        Vec3 localPosition;
        float rotation;
        Vec3 localScale;
    };

    Vec2 builtOffset_{};
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    std::vector<ChainLink> chain_;  // objects from this one up to the body's owner, as built
    std::string refused_;
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial_;
    std::string resolvedMaterialPath_;
    PhysicsMaterial2D* appliedMaterial_ = nullptr;
    float appliedFriction_ = 0, appliedBounciness_ = 0, appliedDensity_ = 0;
    bool appliedTrigger_ = false;
    bool built_ = false;
    bool shapeDirty_ = true;
    bool syncQueued_ = false;  // on the world's list of colliders to look at
    size_t worldIndex_ = static_cast<size_t>(-1);
};

}  // namespace ov
