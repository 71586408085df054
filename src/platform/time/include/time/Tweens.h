#pragma once
// Tweens of positions, floats, alpha and 2D vectors over a duration, and shakes of rotation and
// position. Every tween is bound to an object and ends silently with it. The engine advances them
// once a frame, after the timers; the rules are in docs/timers-and-tweens.md.
//
//   auto& tweens = Engine::Get().tweens();
//   tweens.MoveTo(&player, door.Position(), 1.0f);                        // default ease: OutQuad
//   tweens.FloatTo(slider, [slider] { return slider->value; },
//                  [slider](float v) { slider->value = v; }, 0.5f, 0.3f);
//   tweens.ShakeRotation(&go, 0.3f, {10, 10, 10}, {.randomness = 6, .fadeOut = false});
#include <functional>
#include <memory>
#include <random>

#include "base/Math.h"
#include "time/Easing.h"
#include "time/Schedule.h"
#include "time/Time.h"

namespace ov {

class GameObject;
class Object;

struct TweenKind;
/// A tween by value; the null handle (the default) is ignored by every call.
using TweenHandle = ScheduleHandle<TweenKind>;

struct TweenOptions {
    /// The default of every tween is OutQuad.
    Ease ease = Ease::OutQuad;
    /// Seconds before the tween starts; the start value is read when it starts.
    float delay = 0;
    /// Counts unscaled time: ignores the time scale.
    bool unscaled = false;
    /// Called once when the tween reaches its end (or is killed with complete = true); never when
    /// its object is destroyed.
    std::function<void()> onComplete = {};
};

struct ShakeOptions {
    /// Direction changes a second.
    int vibrato = 10;
    /// How far in degrees (0 to 180) each new direction may turn away from the reverse of the last.
    float randomness = 90;
    /// Strength falls linearly to 0 over the shake.
    bool fadeOut = true;
    /// Rounds every written value to whole units.
    bool snapping = false;
    float delay = 0;
    bool unscaled = false;
    std::function<void()> onComplete = {};
};

class Tweens {
public:
    /// Reads "now" from CLOCK when tweens are created; Tick must be given the same clock. The
    /// engine's clock by default.
    explicit Tweens(const Time& clock = Time::Current());
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// The world position, and the local position, of TARGET to TO.
    TweenHandle MoveTo(GameObject* target, Vec3 to, float duration, const TweenOptions& options = {});
    TweenHandle LocalMoveTo(GameObject* target, Vec3 to, float duration, const TweenOptions& options = {});
    /// A value read through GET and written through SET. BOUND (may be null: unbound) is the
    /// object that owns the value; the tween ends silently with it.
    TweenHandle FloatTo(Object* bound, std::function<float()> get, std::function<void(float)> set, float to,
                        float duration, const TweenOptions& options = {});
    TweenHandle Vec2To(Object* bound, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                       float duration, const TweenOptions& options = {});
    TweenHandle Vec3To(Object* bound, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                       float duration, const TweenOptions& options = {});
    /// The alpha of a colour; red, green and blue are read back and kept at every write.
    TweenHandle AlphaTo(Object* bound, std::function<Color()> get, std::function<void(Color)> set, float to,
                        float duration, const TweenOptions& options = {});

    /// Shakes localEulerAngles (degrees), or localPosition, of TARGET around its value at the start
    /// by up to STRENGTH on each axis; it is back on that value when the shake ends.
    TweenHandle ShakeRotation(GameObject* target, float duration, Vec3 strength, const ShakeOptions& options = {});
    TweenHandle ShakePosition(GameObject* target, float duration, Vec3 strength, const ShakeOptions& options = {});

    /// Ends the tween where it stands, or with COMPLETE at its end value with its completion call.
    void Kill(TweenHandle tween, bool complete = false);
    /// Ends every tween bound to TARGET the same way; returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    /// Ends every tween silently (engine shutdown).
    void KillAll();

    /// Exists, has not ended and its object is alive. Tweens waiting out their delay are active.
    bool IsActive(TweenHandle tween) const;
    size_t ActiveCount() const;

    /// Advances every tween to the clock; the engine calls it once a frame. Tweens created inside
    /// it start with the next frame.
    void Tick(const Time& time);

    /// The interpolation of one tween kind (internal: the kinds live in Tweens.cpp).
    class Track;

private:
    struct Entry;
    TweenHandle Add(Object* bound, std::unique_ptr<Track> track, float duration, Ease ease, float delay,
                    bool unscaled, std::function<void()> onComplete, const char* caller);
    TweenHandle AddShake(GameObject* target, bool rotation, float duration, Vec3 strength,
                         const ShakeOptions& options);
    Entry* Find(TweenHandle tween) const;
    void Finish(Entry& entry, bool complete);

    const Time* clock_;
    Schedule<Entry> entries_;
    // Shakes draw from one fixed-seed generator per instance, so headless runs repeat exactly.
    std::mt19937 random_{0x5EED0u};
};

}  // namespace ov
