#pragma once
// The most recent entries of a record that would otherwise grow for the life of the process: the
// service simulators note what they were asked for (for tests and the driver), and a game left
// running for days asks them millions of times. The oldest entries go first; Total() still
// counts every one ever added, so that "the calls since then" can be found by count.
//
//   RecentList<Call> calls;             // keeps the last kDefaultKeep
//   calls.push_back(c);
//   for (const Call& c : calls) ...;    // oldest kept first
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace ov {

template <class T>
class RecentList {
public:
    static constexpr size_t kDefaultKeep = 256;

    explicit RecentList(size_t keep = kDefaultKeep) : keep_(keep > 0 ? keep : 1) {}

    void push_back(T value) {
        if (items_.size() >= keep_) items_.pop_front();
        items_.push_back(std::move(value));
        ++total_;
    }
    void clear() { items_.clear(); }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& operator[](size_t i) const { return items_[i]; }
    const T& back() const { return items_.back(); }
    const T& front() const { return items_.front(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    /// Entries ever added, including those dropped since (clear() does not reset it).
    uint64_t Total() const { return total_; }
    /// The entries added after the first COUNT ever added (those still kept), oldest first.
    size_t IndexAfter(uint64_t count) const {
        const uint64_t dropped = total_ - items_.size();
        return count <= dropped ? 0 : static_cast<size_t>(count - dropped);
    }
    size_t Keep() const { return keep_; }

private:
    std::deque<T> items_;
    size_t keep_;
    uint64_t total_ = 0;
};

}  // namespace ov
