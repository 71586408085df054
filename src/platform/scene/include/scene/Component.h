#pragma once
// Base of every behaviour attached to a scene object. The engine calls the handlers below in the
// frame order written down in docs/frame-order.md.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scene/Object.h"

namespace ov {

class GameObject;
class Collider;
struct Contact;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    /// The registered type name ("PlayerController"); used by templates, the driver and logs.
    virtual const char* TypeName() const = 0;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    /// Its place in the scene's creation order (the frame phases call components in this order);
    /// changes only when the registry is compacted, which keeps the order.
    size_t SceneSlot() const { return sceneIndex_; }

protected:
    Component() = default;

    /// When the component is created: on instantiation of an active object, or on the first
    /// activation of an object that was inactive.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Once, before the first per-frame update.
    virtual void OnStart() {}
    /// Every frame. The scene stops calling a component that does not override it.
    virtual void OnUpdate() { skipsUpdate_ = true; }
    /// Every fixed step, before the physics step. Not overridden: not called again.
    virtual void OnFixedUpdate() { skipsFixedUpdate_ = true; }
    /// Contacts of a collider on this object, dispatched after the physics step.
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnTriggerEnter(Collider&) {}
    /// When it is destroyed (only if it was created).
    virtual void OnDestroyed() {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class PhysicsWorld;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool skipsUpdate_ = false;       // the default OnUpdate ran: there is nothing to call
    bool skipsFixedUpdate_ = false;
    uint32_t trackedMask_ = 0;       // the scene's typed lists this component belongs to
    size_t sceneIndex_ = static_cast<size_t>(-1);  // slot in the scene's component list
};

}  // namespace ov
