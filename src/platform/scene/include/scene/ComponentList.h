#pragma once
// Components kept in creation order (their slot in the scene's registry), so that a frame phase
// walks only the components it calls instead of every slot, in the order a full scan would.
#include <cstddef>
#include <vector>

#include "scene/Component.h"

namespace ov {

class ComponentList {
public:
    /// Adds C at its place in creation order; nothing when it is already there.
    void Insert(Component* c);
    void Remove(Component* c);
    bool Contains(const Component* c) const;

    size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    Component* At(size_t i) const { return items_[i]; }
    const std::vector<Component*>& Items() const { return items_; }

    /// Calls FN on every member registered before slot LIMIT, in creation order, as a scan of the
    /// registry would: a member added or removed by a call is seen or skipped as the scan would
    /// see or skip it (ahead of the cursor counts, behind it waits for the next walk).
    template <class Fn>
    void Walk(size_t limit, Fn fn);

    void Clear() { items_.clear(); }

private:
    /// The first position whose member was registered after slot INDEX.
    size_t After(size_t index) const;
    size_t Find(const Component* c) const;

    std::vector<Component*> items_;
};

template <class Fn>
void ComponentList::Walk(size_t limit, Fn fn) {
    size_t pos = 0;
    while (pos < items_.size()) {
        Component* c = items_[pos];
        const size_t slot = c->SceneSlot();
        if (slot >= limit) return;
        fn(*c);
        // The call may have changed the list: carry on after the slot just called.
        pos = pos < items_.size() && items_[pos] == c ? pos + 1 : After(slot);
    }
}

}  // namespace ov
