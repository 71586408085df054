#pragma once
// One-shot and repeating timers on the game clock. The engine checks every timer once a frame,
// after the per-frame updates; the rules (at most one tick a frame, no carry-over, pause keeps the
// period) are in docs/timers-and-tweens.md.
//
//   auto& timers = Engine::Get().timers();
//   TimerHandle gate = timers.After(0.25f, [this] { canClick = true; }, {.owner = &gameObject()});
//   TimerHandle run = timers.Every(1 / 60.0f, [this] { SetCountTime(++timerCount); }, {.owner = &gameObject()});
//   timers.Pause(run); timers.Resume(run); timers.Cancel(gate);
#include <functional>

#include "time/Schedule.h"
#include "time/Time.h"

namespace ov {

class Object;

struct TimerKind;
/// A timer by value; the null handle (the default) is ignored by every call.
using TimerHandle = ScheduleHandle<TimerKind>;

struct TimerOptions {
    /// When set, the timer ends silently (no more calls) once this object is destroyed or is
    /// being destroyed. A game object or a component.
    Object* owner = nullptr;
    /// Called at every frame check while the timer runs, with the seconds of the current period.
    std::function<void(float)> onUpdate = {};
    /// Counts unscaled time: ignores the time scale (menus over a stopped game).
    bool unscaled = false;
};

class Timers {
public:
    /// Reads "now" from CLOCK when timers are started, paused or resumed; Tick must be given the
    /// same clock. The engine's clock by default.
    explicit Timers(const Time& clock = Time::Current());
    ~Timers();
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    /// Runs ON_COMPLETE once, at the first frame check with SECONDS of game time passed.
    TimerHandle After(float seconds, std::function<void()> onComplete, const TimerOptions& options = {});
    /// Runs ON_TICK at each frame check where a whole PERIOD has passed since the last tick (or the
    /// start); at most once a frame, and the next period starts at that frame.
    TimerHandle Every(float period, std::function<void()> onTick, const TimerOptions& options = {});

    /// Stops the clock of the timer; the part of the period already run is kept.
    void Pause(TimerHandle timer);
    /// Continues a paused timer where it stopped.
    void Resume(TimerHandle timer);
    /// A gate: closes OPEN now and opens it again after SECONDS of game time, so that what it
    /// lets through happens at most once in that while. OPEN is a field of OWNER, and the timer
    /// ends with OWNER.
    TimerHandle CloseGate(bool& open, float seconds, Object& owner);

    /// Ends the timer without calling it again. Harmless on finished or cancelled timers.
    void Cancel(TimerHandle timer);
    /// Ends every timer (engine shutdown).
    void CancelAll();

    /// Exists and has not finished, been cancelled or lost its owner. Paused timers are active.
    bool IsActive(TimerHandle timer) const;
    bool IsPaused(TimerHandle timer) const;
    /// Seconds run in the current period, and the seconds left of it; 0 for an inactive timer.
    float Elapsed(TimerHandle timer) const;
    float Remaining(TimerHandle timer) const;
    /// Timers still active.
    size_t ActiveCount() const;
    /// Seconds of real time until the first running timer is due at CLOCK's time scale; 0 while
    /// one has per-frame work, a huge number when none runs (the window loop waits that long).
    double IdleWait(const Time& clock) const;

    /// The frame check: the engine calls it once a frame. Timers started from inside it begin
    /// with the next frame.
    void Tick(const Time& time);

private:
    struct Entry;
    TimerHandle Add(float seconds, bool repeating, std::function<void()> action, const TimerOptions& options,
                    const char* caller);
    Entry* Find(TimerHandle timer) const;
    double Now(const Entry& entry) const;
    double ElapsedOf(const Entry& entry) const;

    const Time* clock_;
    Schedule<Entry> entries_;
};

}  // namespace ov
