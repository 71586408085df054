#pragma once
// A node of the scene: name, tag, layer, active flag, parent and children in sibling order, a 2D
// transform (positions keep z for cameras and depth) and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/Component.h"
#include "base/Math.h"
#include "scene/Object.h"

namespace ov {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    /// Kept when the scene is reloaded (the engine has one scene, so only singletons set it).
    bool dontDestroyOnLoad = false;

    Scene& scene() const { return *scene_; }

    // Activation.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy.
    GameObject* Parent() const { return parent_; }
    /// Moves this object under a new parent (null: the scene root), at the end of the siblings.
    /// Keeps the local transform, as instantiation does.
    void SetParent(GameObject* parent);
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    /// A direct child by name.
    GameObject* FindChild(std::string_view childName) const;
    /// A descendant by a path of names joined by "/" ("Main Canvas/Login Status").
    GameObject* FindPath(std::string_view path) const;
    /// The path of names from the scene root ("UICanvas/UIMain/PlayBtn").
    std::string Path() const;

    // Transform. Rotation is in degrees; only z turns things in this 2D world. Local values are
    // written through the setters: the world values are kept and worked out again only after a
    // change of this object or of one above it (a write, a new parent).
    const Vec3& localPosition() const { return localPosition_; }
    const Vec3& localEulerAngles() const { return localEulerAngles_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalEulerAngles(Vec3 degrees);
    /// Turns about z, keeping x and y.
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 s);
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float WorldRotation() const;  // degrees about z
    Vec2 LossyScale() const;
    /// Local point of this object to world, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Takes ownership of a component made elsewhere (the template loader).
    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    Component* GetComponentByTypeName(std::string_view type) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// From now on a change of this object's world transform (its own or one above it, a new
    /// parent) and its destruction put it on the scene's queue of changed objects, once until
    /// taken (Scene::TakeChanged). For those that keep something in line with the object.
    void WatchChanges();
    /// Runs WRITE (transform setters of this object) without queueing this object for it: for the
    /// watcher writing back a pose it already holds (physics after a step). Objects below it are
    /// queued as usual.
    template <class F>
    void WriteUnqueued(F&& write) {
        const bool was = changeQueued_;
        changeQueued_ = true;
        write();
        changeQueued_ = was;
        // Not queued, so not left stale: a later change above must find it fresh to queue it.
        if (worldStale_) RefreshWorld();
    }

private:
    friend class Scene;
    friend class Component;
    void ArmChange();
    explicit GameObject(Scene& scene, std::string name);

    void UpdateActiveInHierarchy(bool parentActive);
    /// Marks the world values of this object and everything below it as stale. A stale object
    /// has only stale objects below it (working one out works out its parents first), so the
    /// walk stops at one; a watched object already stale is already queued.
    void TransformChanged();
    void QueueChange();
    void RefreshWorld() const;

    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once attached under an active chain
    bool attached_ = false;           // part of the live scene (not a template being built)
    bool watched_ = false;
    bool changeQueued_ = false;

    Vec3 localPosition_{};
    Vec3 localEulerAngles_{};
    Vec3 localScale_{1, 1, 1};
    // cos and sin of the z turn, worked out as TransformPoint always has.
    float cosZ_ = 1, sinZ_ = 0;
    // World values, valid while worldStale_ is false.
    mutable Vec3 worldPosition_{};
    mutable Vec2 lossyScale_{1, 1};
    mutable float worldRotation_ = 0;
    mutable bool worldStale_ = true;
    // A change above must come down to this object (to mark it stale and queue it if watched).
    // Fresh values are always armed; a watched object taken from the queue is armed again
    // without working its values out, which only their reader needs. Armed implies armed above.
    mutable bool changeArmed_ = false;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && attached_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && attached_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace ov
