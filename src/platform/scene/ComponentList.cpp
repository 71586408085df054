/*
 * Keeps component pointers sorted by scene slot, so that a lookup is a binary search and a walk
 * meets them in creation order. The slot is read from the component at each comparison, so a
 * component must be removed before its slot is cleared, and renumbering must keep the order.
 */
#include "scene/ComponentList.h"

#include <algorithm>

namespace ov {

namespace {
bool Before(const Component* a, size_t index) { return a->SceneSlot() < index; }
}  // namespace

void ComponentList::Insert(Component* c) {
    const size_t slot = c->SceneSlot();
    // Components are nearly always enabled in creation order: the end is the usual place.
    if (items_.empty() || items_.back()->SceneSlot() < slot) {
        items_.push_back(c);
        return;
    }
    auto it = std::lower_bound(items_.begin(), items_.end(), slot, Before);
    if (it != items_.end() && *it == c) return;
    items_.insert(it, c);
}

size_t ComponentList::Find(const Component* c) const {
    const size_t slot = c->SceneSlot();
    auto it = std::lower_bound(items_.begin(), items_.end(), slot, Before);
    // The slot only narrows the search; the pointer decides. A missing component gives the list's
    // size.
    return it != items_.end() && *it == c ? static_cast<size_t>(it - items_.begin()) : items_.size();
}

void ComponentList::Remove(Component* c) {
    const size_t i = Find(c);
    if (i < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

bool ComponentList::Contains(const Component* c) const { return Find(c) < items_.size(); }

// Works even when the slot's own member has gone: with slots 2 and 9 left, After(5) gives position
// 1.
size_t ComponentList::After(size_t index) const {
    return static_cast<size_t>(std::upper_bound(items_.begin(), items_.end(), index,
                                                [](size_t i, const Component* c) { return i < c->SceneSlot(); }) -
                               items_.begin());
}

}  // namespace ov
