/*
 * Owns the root objects and drives the components' lives: OnCreate, OnEnable, OnStart, the
 * updates, OnDisable and OnDestroyed. Registered components sit in one flat array whose index
 * gives the update order, and the enabled ones also appear in narrower lists for starting,
 * updating and typed lookups. Destroy only marks and queues; FlushDestroyed runs the last handlers
 * and frees the memory. Handlers may change the tree while it is being walked, so the walks over a
 * tree's components work from handles and check the state again before each call.
 */
#include "scene/Scene.h"

#include <algorithm>
#include <cstdlib>

#include "base/CompactSlots.h"
#include "base/Log.h"

namespace ov {

Scene::Scene() = default;

// Clear runs in the destructor's body, while the members are still whole, because the objects'
// handlers and destructors reach back into the scene.
Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    return Attach(CreateDetached(std::move(name)), parent);
}

std::unique_ptr<GameObject> Scene::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
}

namespace {
void MarkAttached(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.Children()) MarkAttached(*child, out);
}
}  // namespace

GameObject* Scene::Attach(std::unique_ptr<GameObject> tree, GameObject* parent) {
    if (!tree) return nullptr;
    GameObject* raw = tree.get();
    raw->parent_ = parent;
    raw->TransformChanged();
    // Nothing is registered and no handler runs until the top of the detached tree is itself
    // attached.
    if (parent && !parent->attached_) {
        // Building a detached tree: just link it.
        parent->children_.push_back(std::move(tree));
        return raw;
    }
    (parent ? parent->children_ : roots_).push_back(std::move(tree));
    std::vector<GameObject*> all;
    MarkAttached(*raw, all);
    // The whole tree is registered before the first handler runs, so an OnCreate on the top object
    // already finds its children's components in the scene.
    for (GameObject* o : all) {
        o->attached_ = true;
        for (auto& c : o->components_) Register(c.get());
    }
    if (parent && parent->destroying_) {
        // A parent on its way out (often one whose destroy handler is adding the child) takes the
        // new tree with it; the tree never comes alive, so it needs no handlers on the way out.
        MarkDestroying(*raw);
        raw->UpdateActiveInHierarchy(parent->activeInHierarchy_);
        return raw;
    }
    raw->UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    if (raw->activeInHierarchy_) OnActivated(*raw);
    return raw;
}

// Adds several trees as one step: all are linked, registered and given their active state before
// any handler runs, so the first root's OnCreate can find the last root. The holder itself is
// deleted on return, without handlers.
std::vector<GameObject*> Scene::AttachChildrenAsRoots(std::unique_ptr<GameObject> holder) {
    std::vector<GameObject*> added;
    if (!holder) return added;
    for (auto& child : holder->children_) {
        child->parent_ = nullptr;
        child->TransformChanged();
        added.push_back(child.get());
        roots_.push_back(std::move(child));
    }
    holder->children_.clear();
    for (GameObject* root : added) {
        std::vector<GameObject*> all;
        MarkAttached(*root, all);
        for (GameObject* o : all) {
            o->attached_ = true;
            for (auto& c : o->components_) Register(c.get());
        }
        root->UpdateActiveInHierarchy(true);
    }
    for (GameObject* root : added)
        if (root->activeInHierarchy_) OnActivated(*root);
    return added;
}

void Scene::Register(Component* component) {
    // The index (size_t)-1 stands for "not registered"; a second call must not give the component
    // another slot.
    if (component->sceneIndex_ != static_cast<size_t>(-1)) return;
    component->sceneIndex_ = components_.size();
    components_.push_back(component);
    component->trackedMask_ = 0;
    for (size_t t = 0; t < typed_.size(); ++t)
        if (typed_[t].test(component)) component->trackedMask_ |= 1u << t;
}

const ComponentList& Scene::TrackedBy(TypeTest test) {
    for (const TypedList& t : typed_)
        if (t.test == test) return t.list;
    if (typed_.size() >= 32) {
        // Never expected; a list that nobody keeps would be wrong, so fail loudly.
        Log::Warning("Scene: more than 32 typed component lists");
        std::abort();
    }
    // Bit t of trackedMask_ stands for typed_[t]: the third test gets index 2 and mask 4. The
    // uint32_t mask is what limits the number of lists to 32.
    const uint32_t bit = 1u << typed_.size();
    typed_.push_back({test, {}});
    ComponentList& list = typed_.back().list;
    // Components registered before this test was first asked for get their bit here, and later
    // ones in Register. Only enabled ones enter the list; the rest follow through List when they
    // are enabled.
    for (Component* c : components_) {
        if (!c || !test(c)) continue;
        c->trackedMask_ |= bit;
        if (c->enabledCalled_) list.Insert(c);
    }
    return list;
}

void Scene::List(Component& c) {
    if (!c.started_) starting_.Insert(&c);
    if (!c.skipsUpdate_) updating_.Insert(&c);
    if (!c.skipsFixedUpdate_) fixedUpdating_.Insert(&c);
    // Walks the mask from the lowest bit: 5, binary 101, puts the component into typed_[0] and
    // typed_[2].
    for (uint32_t m = c.trackedMask_, t = 0; m; m >>= 1, ++t)
        if (m & 1) typed_[t].list.Insert(&c);
}

void Scene::Unlist(Component& c) {
    if (c.sceneIndex_ == static_cast<size_t>(-1)) return;
    starting_.Remove(&c);
    updating_.Remove(&c);
    fixedUpdating_.Remove(&c);
    for (uint32_t m = c.trackedMask_, t = 0; m; m >>= 1, ++t)
        if (m & 1) typed_[t].list.Remove(&c);
}

void Scene::Unregister(Component* component) {
    Unlist(*component);
    const size_t i = component->sceneIndex_;
    if (i < components_.size() && components_[i] == component) {
        // The slot is emptied rather than erased, since erasing would shift the components behind
        // it and make their sceneIndex_ wrong, possibly during an update. FlushDestroyed closes
        // the gaps later.
        components_[i] = nullptr;
        ++nullSlots_;
    }
    component->sceneIndex_ = static_cast<size_t>(-1);
}

void Scene::CollectPreOrder(GameObject& object, std::vector<Handle<Component>>& out) {
    for (auto& c : object.components_) out.emplace_back(c.get());
    for (auto& child : object.children_) CollectPreOrder(*child, out);
}

void Scene::OnActivated(GameObject& object) {
    // Handlers may create, destroy or deactivate objects; work from handles taken beforehand.
    std::vector<Handle<Component>> list;
    CollectPreOrder(object, list);
    for (auto& h : list) {
        Component* c = h.Get();
        // Checked for each component in turn, because the handlers of earlier ones may have
        // destroyed it or switched its object off again.
        if (!c || c->destroying_ || !c->owner_->ActiveInHierarchy() || c->owner_->IsDestroying()) continue;
        if (!c->created_) {
            c->created_ = true;
            c->OnCreate();
            if (!h) continue;
        }
        if (c->IsActiveAndEnabled()) EnableComponent(*c);
    }
}

void Scene::OnDeactivated(GameObject& object) {
    std::vector<Handle<Component>> list;
    CollectPreOrder(object, list);
    for (auto& h : list) {
        Component* c = h.Get();
        // An earlier OnDisable may have switched the object back on, in which case the component
        // stays enabled.
        if (c && c->enabledCalled_ && !c->owner_->ActiveInHierarchy()) DisableComponent(*c);
    }
}

void Scene::EnableComponent(Component& c) {
    if (c.enabledCalled_) return;
    // Flag and lists are set before the handler, so an OnEnable that disables its own component
    // finds consistent state and is taken off the lists again.
    c.enabledCalled_ = true;
    if (c.sceneIndex_ != static_cast<size_t>(-1)) List(c);
    c.OnEnable();
}

void Scene::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Unlist(c);
    c.OnDisable();
}

void Scene::EnsureStarted(Component& c) {
    if (c.started_) return;
    // Set before OnStart, so that a nested call cannot start the component twice.
    c.started_ = true;
    starting_.Remove(&c);
    c.OnStart();
}

size_t Scene::StartPending() {
    // Taken before any OnStart and returned as the bound for the update walk too: with 10
    // components, one registered during OnStart gets index 10 and lies outside both walks.
    const size_t n = components_.size();
    starting_.Walk(n, [this](Component& c) {
        if (!c.started_ && c.IsActiveAndEnabled()) EnsureStarted(c);
    });
    return n;
}

void Scene::RunFixedUpdate() {
    // Start comes before the first fixed update too, and for every component before any fixed
    // update, as in the per-frame phase: no fixed update sees a neighbour that has not started.
    const size_t n = StartPending();
    fixedUpdating_.Walk(n, [this](Component& c) {
        // A component enabled by a neighbour during this walk may not have started yet; it is
        // passed over until a later StartPending.
        if (!c.started_ || !c.IsActiveAndEnabled()) return;
        c.OnFixedUpdate();
        if (c.skipsFixedUpdate_) fixedUpdating_.Remove(&c);
    });
}

void Scene::RunStartAndUpdate() {
    // Components that appear during this phase wait for the next frame: the count is taken once.
    const size_t n = StartPending();
    updating_.Walk(n, [this](Component& c) {
        if (!c.started_ || !c.IsActiveAndEnabled()) return;
        c.OnUpdate();
        // Read after the call, so a component whose flag is set during its own OnUpdate leaves the
        // list and costs nothing in later frames.
        if (c.skipsUpdate_) updating_.Remove(&c);
    });
}

void Scene::RunApplicationQuit() {
    std::vector<Handle<Component>> list;
    for (Component* c : components_)
        if (c && c->created_ && c->IsActiveAndEnabled()) list.emplace_back(c);
    for (auto& h : list)
        if (Component* c = h.Get()) c->OnApplicationQuit();
}

void Scene::ForEachActiveComponent(GameObject& object, const std::function<void(Component&)>& fn) {
    // Handles, taken first: a call may add, remove or destroy components. Contacts come every
    // step, so the usual handful of components is listed without an allocation.
    constexpr size_t kInline = 16;
    Handle<Component> inlineList[kInline];
    std::vector<Handle<Component>> more;
    size_t n = 0;
    for (auto& c : object.components_) {
        if (!c->IsActiveAndEnabled()) continue;
        // The first 16 active components go into the array and the rest into the vector, so 18
        // make 16 and 2. Calling the array first keeps their order on the object.
        if (n < kInline) {
            inlineList[n++] = Handle<Component>(c.get());
        } else {
            more.emplace_back(c.get());
        }
    }
    auto call = [&fn](const Handle<Component>& h) {
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) fn(*c);
    };
    for (size_t i = 0; i < n; ++i) call(inlineList[i]);
    for (const auto& h : more) call(h);
}

void Scene::MarkDestroying(GameObject& object) {
    object.destroying_ = true;
    // Queued while the object still exists, so that a TakeChanged before the flush can report its
    // end; afterwards the handle is empty and the entry is dropped.
    if (object.watched_) object.QueueChange();
    for (auto& c : object.components_) c->destroying_ = true;
    for (auto& child : object.children_) MarkDestroying(*child);
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    MarkDestroying(*object);
    // Only the top object is queued. Its descendants are marked, so destroying one of them
    // separately returns early and they go with the top.
    destroyQueue_.push_back(object->Id());
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    destroyQueue_.push_back(component->Id());
    if (GameObject* owner = component->owner_; owner && owner->watched_) owner->QueueChange();
}

// Works in two passes: all of the tree's OnDisable calls come before its first OnDestroyed, so no
// component is destroyed while a neighbour is still enabled. Clearing each flag before its call
// keeps a handler from running twice.
void Scene::TearDown(GameObject& object) {
    std::vector<Handle<Component>> list;
    CollectPreOrder(object, list);
    for (auto& h : list) {
        if (Component* c = h.Get(); c && c->enabledCalled_) {
            c->enabledCalled_ = false;
            Unlist(*c);
            c->OnDisable();
        }
    }
    for (auto& h : list) {
        if (Component* c = h.Get(); c && c->created_) {
            c->created_ = false;
            c->OnDestroyed();
        }
    }
}

void Scene::DestroyNow(GameObject& object) {
    if (object.attached_) TearDown(object);
    // Looked up only after the handlers have run, since they may have added or moved siblings. The
    // erase then frees the object with everything below it.
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != list.end()) list.erase(it);
}

// Gives raw pointers, good only until the objects are next freed, and includes objects marked for
// destruction but not yet flushed.
void Scene::TakeChanged(std::vector<GameObject*>& out) {
    out.clear();
    for (const Handle<GameObject>& h : changed_) {
        GameObject* o = h.Get();
        if (!o) continue;
        o->changeQueued_ = false;
        // Armed again, so a later change above queues it; its values wait for their reader.
        o->ArmChange();
        out.push_back(o);
    }
    changed_.clear();
}

void Scene::FlushDestroyed() {
    // Destroy handlers may ask for more destroys; keep going until the queue stays empty.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectId> queue;
        // Handlers add to the emptied member while this batch is walked. The queue holds ids, so a
        // component whose object went earlier in the batch resolves to null and is skipped.
        queue.swap(destroyQueue_);
        for (ObjectId id : queue) {
            Object* target = Object::Resolve(id);
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                DestroyNow(*object);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    Unlist(*c);
                    c->OnDisable();
                }
                if (c->created_) {
                    c->created_ = false;
                    c->OnDestroyed();
                }
                Unregister(c);
                auto& owned = c->owner_->components_;
                auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == c; });
                if (it != owned.end()) owned.erase(it);
            }
        }
    }
    CompactSlots(components_, nullSlots_, &Component::sceneIndex_);
}

void Scene::Clear() {
    FlushDestroyed();
    for (auto& root : roots_) {
        MarkDestroying(*root);
    }
    // The size is read again on each turn, so roots added by a handler are torn down as well.
    for (size_t i = 0; i < roots_.size(); ++i) TearDown(*roots_[i]);
    // The objects go while the lists still stand, because their destructors call Unregister, which
    // writes to components_ and the other lists.
    roots_.clear();
    destroyQueue_.clear();
    changed_.clear();
    components_.clear();
    starting_.Clear();
    updating_.Clear();
    fixedUpdating_.Clear();
    // Only the contents go; the tests stay in place, so the mask bits keep their meaning for
    // components registered later.
    for (TypedList& t : typed_) t.list.Clear();
    nullSlots_ = 0;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        const size_t slash = nameOrPath.find('/');
        std::string_view rootName = nameOrPath.substr(0, slash);
        // Several roots may share a name, so the search goes on to the next one when the rest of
        // the path is not found under the first.
        for (const auto& root : roots_)
            if (root->name == rootName && !root->IsDestroying())
                if (GameObject* hit = root->FindPath(nameOrPath.substr(slash + 1))) return hit;
        return nullptr;
    }
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the stack yields scene order: roots A, with child C, and B are
    // tried as A, C, B. Objects being destroyed are skipped with all their children, while
    // inactive ones are found.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->IsDestroying()) continue;
        if (o->name == nameOrPath) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

}  // namespace ov
