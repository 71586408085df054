/*
 * Runs jobs one at a time on a single worker thread and hands their surfaces over by key. A key
 * moves from queue_ to running_ to done_, all guarded by lock_, which the worker lets go while a
 * job runs. wake_ rouses the worker; changed_ rouses callers waiting in Take or WaitIdle.
 */
#include "render/AheadRasters.h"

#include <SDL.h>

#include <algorithm>

namespace ov {

AheadRasters::AheadRasters() = default;

AheadRasters::~AheadRasters() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // Joined before done_ is freed: after this no other thread touches the map, so the loop needs
    // no lock.
    if (worker_.joinable()) worker_.join();
    for (auto& [key, d] : done_)
        if (d.made.surface) SDL_FreeSurface(d.made.surface);
}

void AheadRasters::Add(const std::string& key, size_t bytes, Job job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (stop_ || running_ == key || done_.count(key) ||
            std::any_of(queue_.begin(), queue_.end(), [&](const Pending& p) { return p.key == key; }))
            return;
        queue_.push_back({key, bytes, std::move(job)});
        heldBytes_ += bytes;
        // The worker starts with the first job: most renderers (tests, replays) never make one.
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

bool AheadRasters::Has(const std::string& key) const {
    std::lock_guard<std::mutex> hold(lock_);
    return running_ == key || done_.count(key) ||
           std::any_of(queue_.begin(), queue_.end(), [&](const Pending& p) { return p.key == key; });
}

AheadRasters::Made AheadRasters::Take(const std::string& key) {
    std::unique_lock<std::mutex> hold(lock_);
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
        if (it->key == key) {
            heldBytes_ -= it->bytes;
            queue_.erase(it);
            return {};
        }
    // Waits for this key alone, not for other jobs. A Clear() during the wait leaves nothing in
    // done_, so the result is then empty.
    changed_.wait(hold, [&] { return running_ != key; });
    auto it = done_.find(key);
    if (it == done_.end()) return {};
    const Made made = it->second.made;
    heldBytes_ -= it->second.bytes;
    done_.erase(it);
    return made;
}

bool AheadRasters::Finished(const std::string& key) const {
    std::lock_guard<std::mutex> hold(lock_);
    return done_.count(key) > 0;
}

void AheadRasters::Clear() {
    std::lock_guard<std::mutex> hold(lock_);
    for (const Pending& p : queue_) heldBytes_ -= p.bytes;
    queue_.clear();
    for (auto& [key, d] : done_) {
        if (d.made.surface) SDL_FreeSurface(d.made.surface);
        heldBytes_ -= d.bytes;
    }
    done_.clear();
    // The job under way keeps its bytes in heldBytes_ until Work drops it. Say it began at round
    // 0: this makes cleared_ 1, and the mismatch tells Work to free the surface.
    ++cleared_;
}

void AheadRasters::WaitIdle() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return queue_.empty() && running_.empty(); });
}

size_t AheadRasters::HeldBytes() const {
    std::lock_guard<std::mutex> hold(lock_);
    return heldBytes_;
}

void AheadRasters::Work() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Pending p = std::move(queue_.front());
        queue_.pop_front();
        running_ = p.key;
        const uint64_t round = cleared_;
        // Unlocked so that Add, Has and Clear don't stall for the length of a job.
        hold.unlock();
        const Made made = p.job();
        hold.lock();
        running_.clear();
        if (round != cleared_ || stop_) {
            // Cleared meanwhile: nobody wants it.
            if (made.surface) SDL_FreeSurface(made.surface);
            heldBytes_ -= p.bytes;
        } else {
            done_[p.key] = {made, p.bytes};
        }
        // Sent for dropped results too, or a Take waiting on that key would never wake.
        changed_.notify_all();
    }
}

}  // namespace ov
