/*
 * Keeps the settings and motion of a 2D body and passes them on to Box2D while a body exists.
 * Setters store the value first and then have the world apply it; getters of motion, pose and mass
 * read the live body if there is one, and otherwise the stored fields or the game object. Enabling
 * and disabling register the component with the physics world and remove it; nothing here assigns
 * world_ or body_ itself. Angles are in degrees here and radians in Box2D, so they are converted
 * at each crossing.
 */
#include "physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {

struct FlagName {
    const char* name;
    RigidbodyConstraints2D value;
};
// Reading accepts every row; writing uses only the rows of the three single flags, so the combined
// names are input shorthand.
constexpr FlagName kFlags[] = {
    {"None", RigidbodyConstraints2D::None},
    {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
    {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints2D::FreezeAll},
};

// Matches the exact spelling, case included, and leaves OUT untouched when no name fits.
bool FlagByName(const std::string& name, RigidbodyConstraints2D& out) {
    for (const FlagName& f : kFlags)
        if (name == f.name) {
            out = f.value;
            return true;
        }
    return false;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

bool FieldCodec<RigidbodyConstraints2D>::Read(JsonView v, RigidbodyConstraints2D& out, LoadContext& ctx) {
    const char* expected = "expected a number from 0 to 7, a constraint name or an array of names (FreezePositionX, "
                           "FreezePositionY, FreezeRotation, FreezePosition, FreezeAll, None), got ";
    if (v.IsInteger()) {
        const long long n = v.AsInteger();
        // Checked on the wide integer, before the cast could cut a large number down into the
        // valid range.
        if (n < 0 || n > 7) {
            ctx.Fail(expected + v.Describe());
            return false;
        }
        out = static_cast<RigidbodyConstraints2D>(n);
        return true;
    }
    if (v.IsString()) {
        if (FlagByName(v.AsString(), out)) return true;
        ctx.Fail(expected + v.Describe());
        return false;
    }
    if (v.IsArray()) {
        // Collected apart from OUT, so a bad entry halfway through leaves the caller's value as it
        // was. An empty array gives None.
        RigidbodyConstraints2D all = RigidbodyConstraints2D::None;
        for (size_t i = 0; i < v.Size(); ++i) {
            RigidbodyConstraints2D one;
            if (!v.At(i).IsString() || !FlagByName(v.At(i).AsString(), one)) {
                ctx.Fail(expected + v.At(i).Describe());
                return false;
            }
            all = all | one;
        }
        out = all;
        return true;
    }
    ctx.Fail(expected + v.Describe());
    return false;
}

std::string FieldCodec<RigidbodyConstraints2D>::Write(const RigidbodyConstraints2D& value) {
    std::string s = "[";
    // Each flag set is written by its single name: FreezePositionX with FreezeRotation gives
    // ["FreezePositionX","FreezeRotation"], and None gives [], which Read turns back into None.
    for (RigidbodyConstraints2D f : {RigidbodyConstraints2D::FreezePositionX, RigidbodyConstraints2D::FreezePositionY,
                                     RigidbodyConstraints2D::FreezeRotation}) {
        if (!HasFlag(value, f)) continue;
        for (const FlagName& n : kFlags)
            if (n.value == f) {
                // A length above 1 means a name already follows the opening bracket, so a comma is
                // due.
                if (s.size() > 1) s += ",";
                s += JsonQuote(n.name);
            }
    }
    return s + "]";
}

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveRigidbody(*this);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* w = Engine::Get().Find<PhysicsWorld>()) w->AddRigidbody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveRigidbody(*this);
}

// Without a body the new value just waits in its field. Relies on world_ being set whenever body_
// is.
void Rigidbody2D::Apply() {
    if (body_) world_->ApplySettings(*body_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    Apply();
}

void Rigidbody2D::SetUseAutoMass(bool value) {
    useAutoMass_ = value;
    Apply();
}

void Rigidbody2D::SetMass(float value) {
    mass_ = value;
    Apply();
}

void Rigidbody2D::SetGravityScale(float value) {
    gravityScale_ = value;
    Apply();
}

void Rigidbody2D::SetLinearDrag(float value) {
    linearDrag_ = value;
    Apply();
}

void Rigidbody2D::SetAngularDrag(float value) {
    angularDrag_ = value;
    Apply();
}

// Passing false selects Dynamic whatever the type was before, so a Static body becomes Dynamic
// too.
void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D value) {
    constraints_ = value;
    if (body_) world_->ApplySettings(*body_);
}

// Changes one flag and keeps the others: unfreezing X plus rotation leaves X frozen.
void Rigidbody2D::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::SetSimulated(bool value) {
    simulated_ = value;
    if (body_) world_->ApplySettings(*body_);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // A NaN or infinity would spread through the simulation, so the call is dropped and the old
    // velocity stays.
    if (!Finite(v)) {
        Log::Warning("Physics: " + gameObject().Path() + " Rigidbody2D was given a velocity that is not a number; "
                     "ignored");
        return;
    }
    if (!body_) {
        velocity_ = v;
        return;
    }
    // Settings go first because Box2D ignores a velocity given to a static body; a type changed
    // just before must already be in force.
    world_->ApplySettings(*body_);
    body_->body->SetLinearVelocity({v.x, v.y});
    // Read back from the body, so the field holds what Box2D took rather than what was asked.
    velocity_ = velocity();
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Log::Warning("Physics: " + gameObject().Path() + " Rigidbody2D was given an angular velocity that is not a "
                     "number; ignored");
        return;
    }
    if (!body_) {
        angularVelocity_ = degreesPerSecond;
        return;
    }
    world_->ApplySettings(*body_);
    body_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
    angularVelocity_ = angularVelocity();
}

// Each setter checks its own value, so a bad velocity does not stop a good angular velocity from
// being restored.
void Rigidbody2D::RestoreMotion(const BodyMotion2D& motion) {
    SetVelocity(motion.velocity);
    SetAngularVelocity(motion.angularVelocity);
}

// Without a body the push is lost, not stored as a velocity would be. An impulse of 4 on a 2 kg
// body adds 2 m/s at once; a force of 4 adds 0.04 m/s over a 0.02 s step. The true argument wakes
// a sleeping body.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || !Finite(force)) return;
    world_->ApplySettings(*body_);
    if (mode == ForceMode2D::Impulse) {
        body_->body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    } else {
        body_->body->ApplyForceToCenter({force.x, force.y}, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || !std::isfinite(torque)) return;
    world_->ApplySettings(*body_);
    if (mode == ForceMode2D::Impulse) {
        body_->body->ApplyAngularImpulse(torque, true);
    } else {
        body_->body->ApplyTorque(torque, true);
    }
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return gameObject().Position().xy();
    const b2Vec2 p = body_->body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->body->GetAngle() * kRadToDeg : gameObject().WorldRotation();
}

void Rigidbody2D::MovePosition(Vec2 target) {
    if (!Finite(target)) {
        Log::Warning("Physics: " + gameObject().Path() + " Rigidbody2D MovePosition to a point that is not a number; "
                     "ignored");
        return;
    }
    // Only one target is kept, so a later call replaces an earlier one still pending. The body
    // itself does not move here; it is queued for the next step.
    movePosition_ = target;
    hasMovePosition_ = true;
    if (body_) world_->QueueMove(*body_);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Warning("Physics: " + gameObject().Path() + " Rigidbody2D MoveRotation to an angle that is not a number; "
                     "ignored");
        return;
    }
    moveRotation_ = degrees;
    // Has its own flag, so a turn and a move can be pending together.
    hasMoveRotation_ = true;
    if (body_) world_->QueueMove(*body_);
}

bool Rigidbody2D::IsSleeping() const { return body_ && !body_->body->IsAwake(); }

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and pending forces of a body put to sleep this way.
    if (body_) body_->body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->body->SetAwake(true);
}

// Can differ from mass_: Box2D gives static and kinematic bodies a mass of 0.
float Rigidbody2D::GetMass() const { return body_ ? body_->body->GetMass() : mass_; }

void Rigidbody2D::DeclareFields(TypeBuilder<Rigidbody2D>& t) {
    t.Enum("bodyType", &Rigidbody2D::bodyType_,
           {{"Dynamic", RigidbodyType2D::Dynamic}, {"Kinematic", RigidbodyType2D::Kinematic},
            {"Static", RigidbodyType2D::Static}});
    t.Field("simulated", &Rigidbody2D::simulated_)
        .Field("useAutoMass", &Rigidbody2D::useAutoMass_)
        .Field("mass", &Rigidbody2D::mass_)
        .Field("gravityScale", &Rigidbody2D::gravityScale_)
        .Field("linearDrag", &Rigidbody2D::linearDrag_)
        .Field("angularDrag", &Rigidbody2D::angularDrag_)
        .Field("constraints", &Rigidbody2D::constraints_)
        // Read back after every step; a template value is the starting velocity.
        .Field("velocity", &Rigidbody2D::velocity_)
        .Field("angularVelocity", &Rigidbody2D::angularVelocity_);
}

OV_REGISTER_COMPONENT(Rigidbody2D, &Rigidbody2D::DeclareFields);

}  // namespace ov
