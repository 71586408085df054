/*
 * Ties a collider to the physics world: enabling adds it, disabling or destroying removes it, and
 * the setters store a value and mark it as changed. The material is loaded from its path only when
 * SharedMaterial is asked for it.
 */
#include "physics/Collider.h"

#include "engine/Engine.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"

namespace ov {

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = Engine::Get().Find<PhysicsWorld>()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

Rigidbody2D* Collider::attachedRigidbody() const { return body_ ? body_->rigidbody : nullptr; }

std::shared_ptr<PhysicsMaterial2D> Collider::SharedMaterial() {
    if (material_ != resolvedMaterialPath_) {
        PhysicsWorld* w = world_ ? world_ : Engine::Get().Find<PhysicsWorld>();
        // Returns before the path is noted as resolved, so a later call tries again once there is
        // a world.
        if (!w) return sharedMaterial_;
        resolvedMaterialPath_ = material_;
        sharedMaterial_ = material_.empty() ? nullptr : w->LoadMaterial(material_);
        w->WatchMaterial(sharedMaterial_);
        MarkChanged();
    }
    return sharedMaterial_;
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
    sharedMaterial_ = std::move(m);
    // Counts the current path as resolved, so that SharedMaterial returns the object given here
    // instead of loading the path over it.
    resolvedMaterialPath_ = material_;
    if (world_) world_->WatchMaterial(sharedMaterial_);
    MarkChanged();
}

void Collider::MarkChanged() {
    // Outside a world there is nothing to notify; the new value simply stays in its field.
    if (world_) world_->MarkCollider(*this);
}

void Collider::MarkShapeDirty() {
    shapeDirty_ = true;
    MarkChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    MarkChanged();
}

void Collider::SetDensity(float density) {
    density_ = density;
    MarkChanged();
}

void Collider::SetOffset(Vec2 offset) {
    offset_ = offset;
    MarkChanged();
}

void Collider::SetMaterial(std::string path) {
    material_ = std::move(path);
    MarkChanged();
}

}  // namespace ov
