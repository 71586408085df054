#include "physics/Collider.h"

#include "app/Engine.h"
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
    if (material != resolvedMaterialPath_) {
        PhysicsWorld* w = world_ ? world_ : Engine::Get().Find<PhysicsWorld>();
        if (!w) return sharedMaterial_;
        resolvedMaterialPath_ = material;
        sharedMaterial_ = material.empty() ? nullptr : w->LoadMaterial(material);
    }
    return sharedMaterial_;
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
    sharedMaterial_ = std::move(m);
    resolvedMaterialPath_ = material;
}

}  // namespace ov
