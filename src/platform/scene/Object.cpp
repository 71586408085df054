#include "scene/Object.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace ov {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // index 0 is never handed out
    std::vector<uint32_t> free;
    std::size_t live = 0;
};

SlotTable& Table() {
    // Built on first use, so objects created during static initialisation find it ready.
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& slot = t.slots[id_.index];
    slot.object = nullptr;
    // Generation 0 is the null id, so skip it when the counter wraps.
    if (++slot.generation == 0) slot.generation = 1;
    t.free.push_back(id_.index);
    if (--t.live == 0) {
        // The last object has gone (a game ended): the next game is handed the slots in the
        // order a fresh process would hand them out, so that whatever orders objects by id
        // (contact pairs do) orders them alike. Generations keep counting: old handles stay empty.
        std::sort(t.free.begin(), t.free.end(), std::greater<uint32_t>());
    }
}

Object* Object::Resolve(ObjectId id) {
    if (id.IsNull()) return nullptr;
    SlotTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }

namespace {
bool lastRestored = false;
}  // namespace

struct Object::ScratchIds::Saved {
    SlotTable table;
};

Object::ScratchIds::ScratchIds() : saved_(std::make_unique<Saved>(Saved{Table()})) {}

Object::ScratchIds::~ScratchIds() {
    SlotTable& now = Table();
    const SlotTable& was = saved_->table;
    // Put back only when exactly the objects alive before are alive now, in their slots.
    bool same = now.live == was.live && now.slots.size() >= was.slots.size();
    for (size_t i = 0; same && i < now.slots.size(); ++i)
        same = now.slots[i].object == (i < was.slots.size() ? was.slots[i].object : nullptr);
    if (same) now = was;
    lastRestored = same;
}

bool Object::ScratchIds::LastRestored() { return lastRestored; }

}  // namespace ov
