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

struct Timers::Entry : ScheduleEntry {
    float period = 0;
    bool repeating = false;
    bool unscaled = false;
    bool paused = false;
    // Time run before the last start or resume, and the clock reading at that start or resume:
    // the elapsed time of the period is base + (now - since) while running.
    double base = 0;
    double since = 0;
    std::function<void()> action;
    std::function<void(float)> onUpdate;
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
    e->period = seconds;
    e->repeating = repeating;
    e->unscaled = options.unscaled;
    e->action = std::move(action);
    e->onUpdate = options.onUpdate;
    e->BindTo(options.owner);
    e->since = Now(*e);
    return TimerHandle{entries_.Add(std::move(e))};
}

TimerHandle Timers::CloseGate(bool& open, float seconds, Object& owner) {
    open = false;
    return After(seconds, [&open] { open = true; }, TimerOptions{.owner = &owner});
}

Timers::Entry* Timers::Find(TimerHandle timer) const { return entries_.Find(timer.id); }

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
    entries_.DropEnded();
}

void Timers::CancelAll() { entries_.EndAll(); }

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

size_t Timers::ActiveCount() const { return entries_.ActiveCount(); }

void Timers::Tick(const Time& time) {
    if (entries_.Ticking()) return;
    clock_ = &time;
    // Timers started by the callbacks below wait for the next frame.
    entries_.Tick([this](Entry& e) {
        if (e.paused) return;
        const double elapsed = ElapsedOf(e);
        if (e.onUpdate) {
            e.onUpdate(static_cast<float>(std::min<double>(elapsed, e.period)));
            if (!e.Live() || e.paused) return;
        }
        if (elapsed + kEpsilon < e.period) return;
        // A tick restarts the period at this frame: a frame that covered several periods still
        // ticks once, and nothing carries over.
        if (e.repeating) {
            e.base = 0;
            e.since = Now(e);
            if (e.action) e.action();
        } else {
            e.dead = true;
            auto action = std::move(e.action);
            if (action) action();
        }
    });
}

double Timers::IdleWait(const Time& clock) const {
    double wait = 1e30;
    bool perFrame = false;
    entries_.ForEachLive([&](const Entry& e) {
        if (e.paused) return;
        if (e.onUpdate) perFrame = true;
        const double left = std::max(0.0, e.period - ElapsedOf(e));
        if (e.unscaled) {
            wait = std::min(wait, left);
        } else if (clock.timeScale > 0) {
            wait = std::min(wait, left / clock.timeScale);
        }
    });
    return perFrame ? 0 : wait;
}

}  // namespace ov
