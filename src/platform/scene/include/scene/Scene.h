#pragma once
// The one live scene: root objects, the component lists that the frame loop walks, lookups and the
// deferred destroy queue.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/ComponentList.h"
#include "scene/GameObject.h"

namespace ov {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// A new, empty, active object under PARENT (null: a root). Its lifecycle runs at once.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    /// An object outside the scene, for building a tree (templates) before it goes live.
    std::unique_ptr<GameObject> CreateDetached(std::string name);
    /// Puts a detached tree under PARENT and runs its lifecycle (created, enabled) in pre-order.
    GameObject* Attach(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);
    /// Makes every child of a detached HOLDER a scene root, then runs their lifecycles, so that
    /// creation handlers of a loaded scene find every other root object already there.
    std::vector<GameObject*> AttachChildrenAsRoots(std::unique_ptr<GameObject> holder);

    /// Destroys at the end of the frame, children and components included. From now on the
    /// target is neither updated nor called back, and handles read empty once it is gone.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Runs the deferred destroys now (the frame loop calls it last).
    void FlushDestroyed();
    /// Destroys everything immediately (teardown).
    void Clear();

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    /// An object by a path of names from a root ("LoadingCanvas/LoadingMiddle"), or, for a single
    /// name, the first object of that name in depth-first order. Inactive objects are found too.
    GameObject* Find(std::string_view nameOrPath) const;
    /// First component of type T on an object active in the hierarchy.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (c && c->gameObject().ActiveInHierarchy() && !c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    size_t CountObjectsOfType() const {
        size_t n = 0;
        for (Component* c : components_)
            if (c && c->gameObject().ActiveInHierarchy() && !c->IsDestroying() && dynamic_cast<T*>(c)) ++n;
        return n;
    }
    /// Every live component, in creation order (nulls are slots of destroyed ones).
    const std::vector<Component*>& AllComponents() const { return components_; }
    /// The enabled components of type T (OnEnable ran, OnDisable not yet), in creation order, kept
    /// up to date as components come and go: a pass over them costs nothing for other types.
    /// Members may be on their way out: ask IsActiveAndEnabled before calling one.
    template <class T>
    const ComponentList& Tracked() {
        return TrackedBy(&IsA<T>);
    }

    // Frame phases, called by the engine loop.
    void RunFixedUpdate();
    void RunStartAndUpdate();
    void RunApplicationQuit();
    /// The watched objects (GameObject::WatchChanges) whose world transform changed or that are on
    /// their way out since the last call, each once, in the order of their first change; their
    /// world values are worked out before they are handed over. Gone objects are left out.
    void TakeChanged(std::vector<GameObject*>& out);

    /// Contact and trigger dispatch: the physics layer calls these after its step.
    void ForEachActiveComponent(GameObject& object, const std::function<void(Component&)>& fn);

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* component);
    void Unregister(Component* component);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void CollectPreOrder(GameObject& object, std::vector<Handle<Component>>& out);
    void MarkDestroying(GameObject& object);
    void DestroyNow(GameObject& object);
    void TearDown(GameObject& object);
    void EnsureStarted(Component& component);
    /// Starts every component not yet started; returns how many the phase that called it walks.
    size_t StartPending();

    using TypeTest = bool (*)(const Component*);
    template <class T>
    static bool IsA(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    const ComponentList& TrackedBy(TypeTest test);
    /// Takes C out of every phase and typed list (disabled, destroyed or gone).
    void Unlist(Component& c);
    void List(Component& c);

    struct TypedList {
        TypeTest test;
        ComponentList list;
    };

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;
    // Enabled components by what the frame asks of them, each in creation order.
    ComponentList starting_, updating_, fixedUpdating_;
    std::vector<TypedList> typed_;
    size_t nullSlots_ = 0;
    std::vector<ObjectId> destroyQueue_;
    std::vector<Handle<GameObject>> changed_;
};

}  // namespace ov
