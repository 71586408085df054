/*
 * Keeps one node of the scene tree: its place among parent and siblings, its local transform and
 * its components. World values are worked out lazily: a local change marks the node and those
 * below it stale, and the next read of position, rotation or scale refreshes it after any stale
 * ancestors. Watched nodes also enter the scene's change list, which Scene::TakeChanged empties.
 * Children and components are owned here, while parent_ and scene_ only point back. Component
 * handlers run only once the node is attached to the scene.
 */
#include "scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "scene/Scene.h"

namespace ov {

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(&scene) {}

GameObject::~GameObject() {
    // Children go first so that every component leaves the scene's lists before its memory does.
    children_.clear();
    // No handlers run from here; Scene::TearDown has to call them beforehand. For an object that
    // was never attached, Unregister finds no scene index and changes nothing.
    for (auto& c : components_) scene_->Unregister(c.get());
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    // A detached object only records its own flag; Scene::Attach works out activeInHierarchy_ when
    // the tree joins the scene.
    if (!attached_) return;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (was == activeInHierarchy_) return;
    if (activeInHierarchy_) {
        scene_->OnActivated(*this);
    } else {
        scene_->OnDeactivated(*this);
    }
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = attached_ && parentActive && activeSelf_;
    for (auto& child : children_) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

// Moves the object with its local values untouched, so its world place can jump: local (1, 0)
// under an unturned, unscaled root at (5, 0) reads as world (6, 0), and as (1, 0) once it is a
// root itself.
void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Warning("SetParent: \"" + name + "\" cannot become a child of its own descendant");
            return;
        }
    }
    if (!attached_ || (parent && !parent->attached_)) {
        Log::Warning("SetParent: \"" + name + "\" can only move between objects of the live scene");
        return;
    }
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership is taken out of the old list first; erasing the entry while it still held the
    // pointer would delete this object in the middle of its own method.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    auto& to = parent ? parent->children_ : scene_->roots_;
    parent_ = parent;
    to.push_back(std::move(self));
    TransformChanged();
    // Under a parent on its way out, this object goes too: no more updates from now on.
    if (parent && parent->destroying_ && !destroying_) scene_->MarkDestroying(*this);

    const bool was = activeInHierarchy_;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (was != activeInHierarchy_) {
        if (activeInHierarchy_) {
            scene_->OnActivated(*this);
        } else {
            scene_->OnDeactivated(*this);
        }
    }
}

size_t GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const size_t current = SiblingIndex();
    // SiblingIndex also answers 0 when the object is not in the list, as for a detached root, so
    // the slot is checked before anything is moved out of it.
    if (current >= list.size() || list[current].get() != this) return;
    // The index is the final position, counted after removal: in A B C D, moving A to 2 leaves B C
    // D and gives B C A D. Larger values mean last.
    index = std::min(index, list.size() - 1);
    std::unique_ptr<GameObject> self = std::move(list[current]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(current));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (const auto& child : children_)
        if (child->name == childName && !child->IsDestroying()) return child.get();
    return nullptr;
}

// Empty parts and "." are skipped, so "Body//Arm" equals "Body/Arm" and an empty path gives this
// object. There is no "..", which is looked up as an ordinary name.
GameObject* GameObject::FindPath(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        at = at->FindChild(part);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    std::string out = name;
    for (const GameObject* p = parent_; p; p = p->parent_) out = p->name + "/" + out;
    return out;
}

void GameObject::SetLocalPosition(Vec3 p) {
    // Compares bits, not values: writing back the same NaN counts as no change, while going from
    // 0.0 to -0.0 counts as one.
    if (std::memcmp(&p, &localPosition_, sizeof p) == 0) return;
    localPosition_ = p;
    TransformChanged();
}

void GameObject::SetLocalEulerAngles(Vec3 degrees) {
    if (std::memcmp(&degrees, &localEulerAngles_, sizeof degrees) == 0) return;
    localEulerAngles_ = degrees;
    const float rad = localEulerAngles_.z * kDegToRad;
    cosZ_ = std::cos(rad);
    sinZ_ = std::sin(rad);
    TransformChanged();
}

void GameObject::SetLocalRotation(float degrees) {
    SetLocalEulerAngles({localEulerAngles_.x, localEulerAngles_.y, degrees});
}

void GameObject::SetLocalScale(Vec3 s) {
    if (std::memcmp(&s, &localScale_, sizeof s) == 0) return;
    localScale_ = s;
    TransformChanged();
}

void GameObject::TransformChanged() {
    // An armed object has only armed ancestors, so below an unarmed one nothing is armed either
    // and the walk can stop here. Repeated moves without a read in between therefore cost one
    // check each. Arming a node without its parents would make it miss changes from above.
    if (!changeArmed_) return;
    changeArmed_ = false;
    worldStale_ = true;
    if (watched_) QueueChange();
    for (auto& child : children_) child->TransformChanged();
}

void GameObject::WatchChanges() {
    watched_ = true;
    // Queued at once, so the next TakeChanged reports the object even if it has not moved since.
    QueueChange();
}

void GameObject::QueueChange() {
    if (changeQueued_) return;
    changeQueued_ = true;
    scene_->changed_.push_back(Handle<GameObject>(this));
}

void GameObject::RefreshWorld() const {
    // The same operations in the same order as a walk up the parents each time would do, so
    // that a kept value is the very value worked out afresh.
    if (parent_ && parent_->worldStale_) parent_->RefreshWorld();
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    worldRotation_ = localEulerAngles_.z + (parent_ ? parent_->worldRotation_ : 0.0f);
    Vec2 s{localScale_.x, localScale_.y};
    if (parent_) {
        const Vec2 p = parent_->lossyScale_;
        s = {s.x * p.x, s.y * p.y};
    }
    lossyScale_ = s;
    worldStale_ = false;
    changeArmed_ = true;
}

void GameObject::ArmChange() {
    // Fresh values are armed already, and so is everything above an armed object.
    for (GameObject* o = this; o && !o->changeArmed_; o = o->parent_) o->changeArmed_ = true;
}

// Scales, turns, then shifts, and hands the result to the parent. With scale 2, rotation 90 and
// position (5, 0), local (1, 0) becomes (2, 0), then (0, 2), then (5, 2). z is only shifted.
Vec3 GameObject::TransformPoint(Vec3 local) const {
    const float c = cosZ_, s = sinZ_;
    const float x = local.x * localScale_.x, y = local.y * localScale_.y;
    Vec3 p{x * c - y * s + localPosition_.x, x * s + y * c + localPosition_.y, local.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = p - localPosition_;
    const float rad = -localEulerAngles_.z * kDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    const float x = p.x * c - p.y * s, y = p.x * s + p.y * c;
    // Undoes TransformPoint from the root downwards, scale last. An axis scaled to zero cannot be
    // undone and gives 0 rather than a division by zero.
    return {localScale_.x != 0 ? x / localScale_.x : 0.0f, localScale_.y != 0 ? y / localScale_.y : 0.0f, p.z};
}

Vec3 GameObject::Position() const {
    if (worldStale_) RefreshWorld();
    return worldPosition_;
}

void GameObject::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float GameObject::WorldRotation() const {
    if (worldStale_) RefreshWorld();
    return worldRotation_;
}

Vec2 GameObject::LossyScale() const {
    if (worldStale_) RefreshWorld();
    return lossyScale_;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    // Added to an object on its way out: it goes with the object and never comes alive.
    if (destroying_) raw->destroying_ = true;
    components_.push_back(std::move(component));
    if (attached_) {
        scene_->Register(raw);
        if (activeInHierarchy_ && !destroying_) {
            Handle<Component> h(raw);
            raw->created_ = true;
            raw->OnCreate();
            // OnCreate may destroy or disable the component, so both are checked before enabling.
            // On an inactive object neither handler runs now; Scene::OnActivated calls them later.
            if (h && raw->IsActiveAndEnabled()) scene_->EnableComponent(*raw);
        }
    }
    return raw;
}

Component* GameObject::GetComponentByTypeName(std::string_view type) const {
    for (const auto& c : components_)
        if (!c->IsDestroying() && type == c->TypeName()) return c.get();
    return nullptr;
}

}  // namespace ov
