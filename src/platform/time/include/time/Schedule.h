#pragma once
// What timers and tweens share: entries kept in start order (ids ascend, so a handle is found by a
// binary search), each ending silently with the object it is bound to, and a frame check that
// visits only the entries there when it began and drops the ended ones once it is over.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "scene/Object.h"

namespace ov {

/// A timer or a tween by value; the null handle (the default) is ignored by every call.
template <class Kind>
struct ScheduleHandle {
    uint64_t id = 0;
    constexpr bool IsNull() const { return id == 0; }
    constexpr explicit operator bool() const { return id != 0; }
    constexpr bool operator==(const ScheduleHandle&) const = default;
};

/// One timer or tween: it ends when it finishes or is ended, or when its owner is destroyed.
struct ScheduleEntry {
    uint64_t id = 0;
    bool dead = false;
    bool hasOwner = false;
    ObjectId owner;

    void BindTo(const Object* object) {
        if (!object) return;
        hasOwner = true;
        owner = object->Id();
    }
    bool OwnerGone() const { return hasOwner && Object::GoneOrGoing(owner); }
    bool Live() const { return !dead && !OwnerGone(); }
};

template <class Entry>
class Schedule {
public:
    /// Takes ENTRY with the next id, which it returns.
    uint64_t Add(std::unique_ptr<Entry> entry) {
        entry->id = nextId_++;
        entries_.push_back(std::move(entry));
        return entries_.back()->id;
    }

    /// The live entry with ID, or null.
    Entry* Find(uint64_t id) const {
        if (id == 0) return nullptr;
        auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const std::unique_ptr<Entry>& e, uint64_t wanted) { return e->id < wanted; });
        if (it == entries_.end() || (*it)->id != id || !(*it)->Live()) return nullptr;
        return it->get();
    }

    size_t ActiveCount() const {
        return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->Live(); }));
    }

    /// The ids of the live entries that PICK chooses, so that the caller may end them one by one
    /// while its calls start or end others.
    template <class Pick>
    std::vector<uint64_t> LiveIds(Pick&& pick) const {
        std::vector<uint64_t> ids;
        for (const auto& e : entries_)
            if (e->Live() && pick(*e)) ids.push_back(e->id);
        return ids;
    }

    /// Calls VISIT with each live entry, in start order, changing nothing.
    template <class Visit>
    void ForEachLive(Visit&& visit) const {
        for (const auto& e : entries_)
            if (e->Live()) visit(static_cast<const Entry&>(*e));
    }

    /// Ends every entry silently.
    void EndAll() {
        for (auto& e : entries_) e->dead = true;
        DropEnded();
    }

    /// Drops the ended entries, unless a frame check runs: it drops them when it is over.
    void DropEnded() {
        if (!ticking_) Compact();
    }

    bool Ticking() const { return ticking_; }

    /// The frame check: VISIT is called with each live entry there when the check began, in start
    /// order, and entries whose owner is gone end silently; entries started by the calls wait for
    /// the next check.
    template <class Visit>
    void Tick(Visit&& visit) {
        if (ticking_) return;  // a callback that drives frames by hand must not re-enter the check
        ticking_ = true;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry* e = entries_[i].get();
            if (e->dead) continue;
            if (e->OwnerGone()) {
                e->dead = true;
                continue;
            }
            visit(*e);
        }
        ticking_ = false;
        Compact();
    }

private:
    void Compact() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;  // in start order, so ids ascend
    uint64_t nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace ov
