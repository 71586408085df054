#include "time/Timers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Log.h"
#include "scene/Object.h"

namespace ov {
namespace {

// A period counts as run when it is short of its length by less than this. Frame times are
// floats summed into a double clock, so frames that add up to a period on paper can miss it by a
// rounding step (three frames of 1/180 s fall 5e-10 s short of 1/60 s); a microsecond absorbs
// that and is far below any frame.
constexpr double kEpsilon = 1e-6;

}  // namespace

struct Timers::Entry {
    uint64_t id = 0;
    float period = 0;
    bool repeating = false;
    bool unscaled = false;
    bool paused = false;
    bool dead = false;
    bool hasOwner = false;
    ObjectId owner;
    // Time run before the last start or resume, and the clock reading at that start or resume:
    // the elapsed time of the period is base + (now - since) while running.
    double base = 0;
    double since = 0;
    std::function<void()> action;
    std::function<void(float)> onUpdate;

    bool OwnerGone() const { return hasOwner && Object::GoneOrGoing(owner); }
    bool Live() const { return !dead && !OwnerGone(); }
};

Timers::Timers(const Time& clock) : clock_(&clock) {}

Timers::~Timers() = default;

TimerHandle Timers::After(float seconds, std::function<void()> onComplete, const TimerOptions& options) {
    return Add(seconds, false, std::move(onComplete), options, "After");
}

TimerHandle Timers::Every(float period, std::function<void()> onTick, const TimerOptions& options) {
    return Add(period, true, std::move(onTick), options, "Every");
}

TimerHandle Timers::Add(float seconds, bool repeating, std::function<void()> action, const TimerOptions& options,
                        const char* caller) {
    if (!(seconds >= 0) || std::isinf(seconds)) {
        Log::Warning(std::string("Timers::") + caller + ": the duration " + std::to_string(seconds) +
                     " is not a finite number of seconds >= 0; using 0");
        seconds = 0;
    }
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->period = seconds;
    e->repeating = repeating;
    e->unscaled = options.unscaled;
    e->action = std::move(action);
    e->onUpdate = options.onUpdate;
    if (options.owner) {
        e->hasOwner = true;
        e->owner = options.owner->Id();
    }
    e->since = Now(*e);
    const TimerHandle handle{e->id};
    entries_.push_back(std::move(e));
    return handle;
}

Timers::Entry* Timers::Find(TimerHandle timer) const {
    if (timer.IsNull()) return nullptr;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), timer.id,
                               [](const std::unique_ptr<Entry>& e, uint64_t id) { return e->id < id; });
    if (it == entries_.end() || (*it)->id != timer.id || !(*it)->Live()) return nullptr;
    return it->get();
}

double Timers::Now(const Entry& entry) const { return entry.unscaled ? clock_->unscaledTime : clock_->time; }

double Timers::ElapsedOf(const Entry& entry) const {
    return entry.paused ? entry.base : entry.base + (Now(entry) - entry.since);
}

void Timers::Pause(TimerHandle timer) {
    Entry* e = Find(timer);
    if (!e || e->paused) return;
    e->base = ElapsedOf(*e);
    e->paused = true;
}

void Timers::Resume(TimerHandle timer) {
    Entry* e = Find(timer);
    if (!e || !e->paused) return;
    e->since = Now(*e);
    e->paused = false;
}

void Timers::Cancel(TimerHandle timer) {
    if (Entry* e = Find(timer)) e->dead = true;
    if (!ticking_) Compact();
}

void Timers::CancelAll() {
    for (auto& e : entries_) e->dead = true;
    if (!ticking_) Compact();
}

bool Timers::IsActive(TimerHandle timer) const { return Find(timer) != nullptr; }

bool Timers::IsPaused(TimerHandle timer) const {
    const Entry* e = Find(timer);
    return e && e->paused;
}

float Timers::Elapsed(TimerHandle timer) const {
    const Entry* e = Find(timer);
    return e ? static_cast<float>(std::min<double>(ElapsedOf(*e), e->period)) : 0.0f;
}

float Timers::Remaining(TimerHandle timer) const {
    const Entry* e = Find(timer);
    return e ? static_cast<float>(std::max<double>(e->period - ElapsedOf(*e), 0.0)) : 0.0f;
}

size_t Timers::ActiveCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->Live(); }));
}

void Timers::Tick(const Time& time) {
    if (ticking_) return;  // a callback that drives frames by hand must not re-enter the check
    clock_ = &time;
    ticking_ = true;
    // Timers started by the callbacks below are appended and wait for the next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead) continue;
        if (e->OwnerGone()) {
            e->dead = true;
            continue;
        }
        if (e->paused) continue;
        const double elapsed = ElapsedOf(*e);
        if (e->onUpdate) {
            e->onUpdate(static_cast<float>(std::min<double>(elapsed, e->period)));
            if (!e->Live() || e->paused) continue;
        }
        if (elapsed + kEpsilon < e->period) continue;
        // A tick restarts the period at this frame: a frame that covered several periods still
        // ticks once, and nothing carries over.
        if (e->repeating) {
            e->base = 0;
            e->since = Now(*e);
            if (e->action) e->action();
        } else {
            e->dead = true;
            auto action = std::move(e->action);
            if (action) action();
        }
    }
    ticking_ = false;
    Compact();
}

void Timers::Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

}  // namespace ov
