#pragma once
// A body of the 2D world. Colliders on its object and on descendants without a body of their own
// belong to it. Settings are plain fields (templates set them; changes made at run time reach the
// body before the next step); motion is read and written through the methods, which act at once.
#include <string>

#include "templates/FieldCodec.h"
#include "base/Math.h"
#include "templates/TypeRegistry.h"

namespace ov {

class PhysicsBody;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// Axes a body may not move along; combine with |.
enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
    return static_cast<RigidbodyConstraints2D>(~static_cast<int>(a) & 7);
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

/// Templates write constraints as a number, one flag name, or an array of flag names.
template <>
struct FieldCodec<RigidbodyConstraints2D> {
    static bool Read(JsonView v, RigidbodyConstraints2D& out, LoadContext& ctx);
    static std::string Write(const RigidbodyConstraints2D& value);
};

/// How AddForce treats its argument.
enum class ForceMode2D { Force, Impulse };

/// Linear and angular velocity of a body, to carry across a change that loses them.
struct BodyMotion2D {
    Vec2 velocity;
    float angularVelocity = 0;  // degrees a second
};

class Rigidbody2D : public Component {
    OV_COMPONENT(Rigidbody2D)
public:
    ~Rigidbody2D() override;

    // Settings, read here and changed through the setters, which reach the body at once.
    RigidbodyType2D bodyType() const { return bodyType_; }
    /// False takes the body out of the simulation (no motion, no contacts) without removing it.
    bool simulated() const { return simulated_; }
    /// True: mass comes from the colliders' densities and areas; false: `mass` is used.
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool value);
    float mass() const { return mass_; }
    void SetMass(float value);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float value);
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    RigidbodyConstraints2D constraints() const { return constraints_; }

    /// Changes the type now. Box2D's rule applies: a body made static loses its velocity, so a
    /// static body later made dynamic starts at rest; keep SaveMotion() around the change and
    /// RestoreMotion() after it to carry the velocity over.
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic);
    /// Changes the constraints now (freezing or releasing axes and rotation).
    void SetConstraints(RigidbodyConstraints2D value);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
    void SetFreezeRotation(bool freeze);
    void SetSimulated(bool value);

    // Motion. Static bodies have none: writes to them are dropped, as Box2D does.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees a second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    BodyMotion2D SaveMotion() const { return {velocity(), angularVelocity()}; }
    void RestoreMotion(const BodyMotion2D& motion);
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// World position and rotation (degrees) of the body as the simulation has it.
    Vec2 position() const;
    float rotation() const;
    /// Physics moves: the body goes to POSITION (or ROTATION) during the next step, not now. A
    /// kinematic body travels there (pushing what is in the way); a dynamic or static one is
    /// placed there, keeping its velocity.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);
    bool HasPendingMove() const { return hasMovePosition_ || hasMoveRotation_; }

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    /// True while the body is part of a world.
    bool IsInWorld() const { return body_ != nullptr; }

    /// The mass the body has now (after useAutoMass).
    float GetMass() const;

    static void DeclareFields(TypeBuilder<Rigidbody2D>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsBody;

    /// Brings the body in line with the settings now (nothing while it has none).
    void Apply();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool useAutoMass_ = false;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;

    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    // Motion kept while no body exists, and the last value read back after a step.
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    Vec2 movePosition_{};
    float moveRotation_ = 0;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
};

}  // namespace ov
