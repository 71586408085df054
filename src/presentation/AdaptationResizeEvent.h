#pragma once
// The adaptation manager's resize notification: callbacks without arguments, called in the order
// they were added. Adding and removing are locked so that they stay safe if another thread ever
// touches the list; callbacks run outside the lock, on a copy, so that one may unsubscribe another.
#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

class AdaptationResizeEvent {
public:
    /// Adds FN under OWNER (the subscribing component).
    void Add(const void* owner, std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        callbacks_.emplace_back(owner, std::move(fn));
    }
    /// Removes the most recent callback added under OWNER, if any.
    void Remove(const void* owner) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(callbacks_.rbegin(), callbacks_.rend(), [owner](const auto& c) { return c.first == owner; });
        if (it != callbacks_.rend()) callbacks_.erase(std::next(it).base());
    }
    size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return callbacks_.size();
    }
    void Invoke() {
        std::vector<std::pair<const void*, std::function<void()>>> copy;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            copy = callbacks_;
        }
        for (auto& c : copy)
            if (c.second) c.second();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<const void*, std::function<void()>>> callbacks_;
};
