#pragma once
// The engine's lists of live items (the scene's components, the physics world's colliders) leave a
// null hole where an item leaves, so that the index each item keeps of itself stays valid while a
// pass walks the list. The holes are squeezed out once they are many.
#include <cstddef>
#include <vector>

namespace ov {

/// Squeezes the null entries out of SLOTS when HOLES (their count) is above 64 and a quarter of
/// the list, in order, writing each item's new place to its member INDEX; HOLES reads 0 after.
template <class T>
void CompactSlots(std::vector<T*>& slots, size_t& holes, size_t T::*index) {
    if (holes <= 64 || holes * 4 <= slots.size()) return;
    size_t w = 0;
    for (T* item : slots) {
        if (!item) continue;
        item->*index = w;
        slots[w++] = item;
    }
    slots.resize(w);
    holes = 0;
}

}  // namespace ov
