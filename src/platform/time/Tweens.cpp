/*
 * Runs values from a start to an end over time. The creating calls check their arguments, wrap the
 * target in a track and hand it to Add; the track is first used when Tick finds the delay over,
 * calls Begin once, then Apply on each frame and End on the last. Kill and KillTweensOf go through
 * Finish, which can jump to the end value instead. Callbacks may start or end tweens during a
 * tick, so entries are only marked dead then and removed after it. Shakes draw from one shared
 * generator, so their paths depend on the order in which they begin.
 */
#include "time/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "scene/GameObject.h"
#include "base/Log.h"
#include "base/Math.h"
#include "scene/Object.h"

namespace ov {
namespace {

// Lets a tween whose frames add up to its duration on paper end on that frame even when the
// float frame times summed into the double clock fall short by a rounding step.
constexpr double kEpsilon = 1e-6;

// T may leave 0..1 with the Back and Elastic curves, which carries the value past either end. At t
// = 1 the sum can still miss b by a rounding step, so tracks write their end value directly in
// End.
Vec2 Mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float Mix(float a, float b, float t) { return a + (b - a) * t; }

// Keeps the top 24 bits, as many as a float holds exactly, and divides by 2^24. The result lies in
// [0, 1); the largest is 16777215/16777216, so it never rounds up to 1.
float Unit(std::mt19937& random) {
    // From the raw 32-bit output rather than a standard distribution: those differ between
    // library implementations, the generator itself does not.
    return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
}

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

// Begin comes first and once, then Apply any number of times, possibly none, then End. A tween
// killed without completion or whose owner is gone gets no End, so its value stays where the last
// Apply left it.
class Tweens::Track {
public:
    virtual ~Track() = default;
    /// Reads the start value; shakes also draw their path here.
    virtual void Begin(std::mt19937& random) = 0;
    /// Writes the value at raw progress T (0..1) and eased progress EASED.
    virtual void Apply(float t, float eased) = 0;
    /// Writes the exact end value.
    virtual void End() = 0;
};

namespace {

template <class T>
class ValueTrack final : public Tweens::Track {
public:
    ValueTrack(std::function<T()> get, std::function<void(T)> set, T to)
        : get_(std::move(get)), set_(std::move(set)), to_(to) {}
    // Read here and not in the constructor, so a delayed tween starts from the value found when
    // its delay is over.
    void Begin(std::mt19937&) override { from_ = get_(); }
    void Apply(float, float eased) override { set_(Mix(from_, to_, eased)); }
    void End() override { set_(to_); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T from_{};
    T to_;
};

// Fades only the alpha. The colour is read again for each write, so changes that other code makes
// to red, green or blue during the fade are kept.
class AlphaTrack final : public Tweens::Track {
public:
    AlphaTrack(std::function<Color()> get, std::function<void(Color)> set, float to)
        : get_(std::move(get)), set_(std::move(set)), to_(to) {}
    void Begin(std::mt19937&) override { from_ = get_().a; }
    void Apply(float, float eased) override { Write(Mix(from_, to_, eased)); }
    void End() override { Write(to_); }

private:
    void Write(float alpha) {
        Color c = get_();
        c.a = alpha;
        set_(c);
    }
    std::function<Color()> get_;
    std::function<void(Color)> set_;
    float from_ = 1;
    float to_;
};

/// A path of offsets through random points, one per 1/vibrato seconds, from and back to zero.
class ShakeTrack final : public Tweens::Track {
public:
    ShakeTrack(GameObject* target, bool rotation, float duration, Vec3 strength, const ShakeOptions& o)
        : target_(target), rotation_(rotation), strength_(strength), duration_(duration), options_(o) {}

    void Begin(std::mt19937& random) override {
        start_ = Value();
        // At least two segments, so that there is an inner point to move to. A vibrato of 10 over
        // 0.5 s gives 5 segments with 4 inner points.
        const int segments = std::max(2, static_cast<int>(std::lround(options_.vibrato * duration_)));
        // Directions live on the axes that may move, so a flat strength (x, y, 0) shakes at full
        // reach in its plane instead of wasting part of each direction on z.
        const Vec3 axes{strength_.x != 0 ? 1.0f : 0.0f, strength_.y != 0 ? 1.0f : 0.0f,
                        strength_.z != 0 ? 1.0f : 0.0f};
        // The loop below fills only the inner keys; the first and last stay zero, which makes the
        // path leave from and return to the start value.
        keys_.assign(static_cast<size_t>(segments) + 1, Vec3{});
        Vec3 last = RandomDirection(random, axes);
        const float maxTurn = std::clamp(options_.randomness, 0.0f, 180.0f) * kDegToRad;
        for (int i = 1; i < segments; ++i) {
            // Each point after the first lies roughly opposite the one before, which makes the
            // motion swing across the start value. With randomness 0 it swings back and forth
            // along a single line.
            Vec3 dir = i == 1 ? last : TurnFromReverse(random, last, axes, maxTurn);
            last = dir;
            // With 5 segments the reach of the inner points falls as 0.8, 0.6, 0.4, 0.2.
            const float reach = options_.fadeOut ? 1.0f - static_cast<float>(i) / segments : 1.0f;
            keys_[i] = Vec3{dir.x * strength_.x, dir.y * strength_.y, dir.z * strength_.z} * reach;
        }
    }

    // Works from the raw progress and writes start plus offset, so a value that other code sets on
    // the target during the shake is overwritten on the next frame.
    void Apply(float t, float) override {
        const int segments = static_cast<int>(keys_.size()) - 1;
        const float at = std::clamp(t, 0.0f, 1.0f) * segments;
        // At t = 1 the position equals segments, and without the cap keys_[k + 1] would lie past
        // the end. With 5 segments, t = 0.5 is position 2.5, halfway from key 2 to key 3.
        const int k = std::min(static_cast<int>(at), segments - 1);
        // The sine slows the motion to rest at each key, so the change of direction there shows no
        // kink.
        const float within = ApplyEase(Ease::InOutSine, at - k);
        Vec3 v = start_ + Mix(keys_[k], keys_[k + 1], within);
        if (options_.snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
        Write(v);
    }

    void End() override { Write(start_); }

private:
    Vec3 Value() const { return rotation_ ? target_->localEulerAngles() : target_->localPosition(); }
    void Write(Vec3 v) {
        if (rotation_) {
            target_->SetLocalEulerAngles(v);
        } else {
            target_->SetLocalPosition(v);
        }
    }

    static Vec3 Masked(Vec3 v, Vec3 axes) { return {v.x * axes.x, v.y * axes.y, v.z * axes.z}; }

    // Returns a unit vector on the axes in use, or zero when there are none. A draw that points
    // almost along an unused axis flattens to nearly nothing and cannot be normalised, so it is
    // drawn again, up to 16 times before the fixed diagonal is used.
    static Vec3 RandomDirection(std::mt19937& random, Vec3 axes) {
        for (int tries = 0; tries < 16; ++tries) {
            // Uniform on the sphere, then flattened onto the axes in use.
            const float z = 2 * Unit(random) - 1;
            const float phi = 2 * kPi * Unit(random);
            // Rounding can push 1 - z * z just below zero, where the root would be NaN.
            const float r = std::sqrt(std::max(0.0f, 1 - z * z));
            const Vec3 v = Masked({r * std::cos(phi), r * std::sin(phi), z}, axes);
            const float len = v.Length();
            if (len > 1e-3f) return v * (1 / len);
        }
        return axes.Length() > 0 ? axes * (1 / axes.Length()) : Vec3{};
    }

    /// The reverse of LAST turned by a random angle up to MAX_TURN towards a random direction.
    static Vec3 TurnFromReverse(std::mt19937& random, Vec3 last, Vec3 axes, float maxTurn) {
        const Vec3 back = last * -1.0f;
        const float angle = Unit(random) * maxTurn;
        const Vec3 r = RandomDirection(random, axes);
        // Takes away the part of r that lies along back, leaving a vector at right angles to it.
        // This relies on back having length 1.
        const Vec3 side = r - back * Dot(r, back);
        const float len = side.Length();
        if (len < 1e-3f) return back;  // a single moving axis, or r parallel to it: straight back
        // Back and the normalised side are perpendicular unit vectors, so the result has length 1
        // too. An angle of 0 gives back itself, 90 degrees gives side, and 180 degrees gives LAST
        // again.
        return back * std::cos(angle) + side * (std::sin(angle) / len);
    }

    // Not owned. The tween is bound to this same object, and the schedule ends it once the object
    // is gone, before the track is called again.
    GameObject* target_;
    bool rotation_;
    Vec3 strength_;
    float duration_;
    ShakeOptions options_;
    Vec3 start_{};
    std::vector<Vec3> keys_;
};

// NaN fails the comparison with 0, so it is replaced by 0 along with negative and infinite values.
float CheckedSeconds(float seconds, const char* caller, const char* what) {
    if (seconds >= 0 && !std::isinf(seconds)) return seconds;
    Log::Warning(std::string("Tweens::") + caller + ": the " + what + " " + std::to_string(seconds) +
                 " is not a finite number of seconds >= 0; using 0");
    return 0;
}

}  // namespace

struct Tweens::Entry : ScheduleEntry {
    std::unique_ptr<Track> track;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    // Reading of the clock that unscaled selects; Tick must compare it with the same clock. The
    // motion begins at createdAt + delay.
    double createdAt = 0;
    bool started = false;
    std::function<void()> onComplete;
};

Tweens::Tweens(const Time& clock) : clock_(&clock) {}

// Defined here, where Entry is a complete type, because destroying the schedule deletes its
// entries.
Tweens::~Tweens() = default;

// With a null BOUND the tween has no owner, so it lasts until it finishes or is killed, and
// whatever its callbacks capture must live that long.
TweenHandle Tweens::Add(Object* bound, std::unique_ptr<Track> track, float duration, Ease ease, float delay,
                        bool unscaled, std::function<void()> onComplete, const char* caller) {
    auto e = std::make_unique<Entry>();
    e->BindTo(bound);
    e->track = std::move(track);
    e->duration = CheckedSeconds(duration, caller, "duration");
    e->delay = CheckedSeconds(delay, caller, "delay");
    e->ease = ease;
    e->unscaled = unscaled;
    e->createdAt = unscaled ? clock_->unscaledTime : clock_->time;
    e->onComplete = std::move(onComplete);
    return TweenHandle{entries_.Add(std::move(e))};
}

TweenHandle Tweens::MoveTo(GameObject* target, Vec3 to, float duration, const TweenOptions& o) {
    if (!target) {
        Log::Warning("Tweens::MoveTo: no target object; nothing moves");
        return {};
    }
    // The lambdas hold the bare pointer, which is why the tween is bound to the target below.
    auto track = std::make_unique<ValueTrack<Vec3>>([target] { return target->Position(); },
                                                    [target](Vec3 v) { target->SetPosition(v); }, to);
    return Add(target, std::move(track), duration, o.ease, o.delay, o.unscaled, o.onComplete, "MoveTo");
}

TweenHandle Tweens::LocalMoveTo(GameObject* target, Vec3 to, float duration, const TweenOptions& o) {
    if (!target) {
        Log::Warning("Tweens::LocalMoveTo: no target object; nothing moves");
        return {};
    }
    auto track = std::make_unique<ValueTrack<Vec3>>([target] { return target->localPosition(); },
                                                    [target](Vec3 v) { target->SetLocalPosition(v); }, to);
    return Add(target, std::move(track), duration, o.ease, o.delay, o.unscaled, o.onComplete, "LocalMoveTo");
}

namespace {
template <class Get, class Set>
bool Accessors(const Get& get, const Set& set, const char* caller) {
    // Calling an empty std::function throws, so such a pair is turned away before a track is
    // built; the caller gets the null handle.
    if (get && set) return true;
    Log::Warning(std::string("Tweens::") + caller + ": needs both a getter and a setter; no tween started");
    return false;
}
}  // namespace

TweenHandle Tweens::FloatTo(Object* bound, std::function<float()> get, std::function<void(float)> set, float to,
                            float duration, const TweenOptions& o) {
    if (!Accessors(get, set, "FloatTo")) return {};
    return Add(bound, std::make_unique<ValueTrack<float>>(std::move(get), std::move(set), to), duration, o.ease,
               o.delay, o.unscaled, o.onComplete, "FloatTo");
}

TweenHandle Tweens::Vec2To(Object* bound, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                           float duration, const TweenOptions& o) {
    if (!Accessors(get, set, "Vec2To")) return {};
    return Add(bound, std::make_unique<ValueTrack<Vec2>>(std::move(get), std::move(set), to), duration, o.ease,
               o.delay, o.unscaled, o.onComplete, "Vec2To");
}

TweenHandle Tweens::Vec3To(Object* bound, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                           float duration, const TweenOptions& o) {
    if (!Accessors(get, set, "Vec3To")) return {};
    return Add(bound, std::make_unique<ValueTrack<Vec3>>(std::move(get), std::move(set), to), duration, o.ease,
               o.delay, o.unscaled, o.onComplete, "Vec3To");
}

TweenHandle Tweens::AlphaTo(Object* bound, std::function<Color()> get, std::function<void(Color)> set, float to,
                            float duration, const TweenOptions& o) {
    if (!Accessors(get, set, "AlphaTo")) return {};
    return Add(bound, std::make_unique<AlphaTrack>(std::move(get), std::move(set), to), duration, o.ease, o.delay,
               o.unscaled, o.onComplete, "AlphaTo");
}

TweenHandle Tweens::ShakeRotation(GameObject* target, float duration, Vec3 strength, const ShakeOptions& o) {
    return AddShake(target, true, duration, strength, o);
}

TweenHandle Tweens::ShakePosition(GameObject* target, float duration, Vec3 strength, const ShakeOptions& o) {
    return AddShake(target, false, duration, strength, o);
}

TweenHandle Tweens::AddShake(GameObject* target, bool rotation, float duration, Vec3 strength,
                             const ShakeOptions& o) {
    const char* caller = rotation ? "ShakeRotation" : "ShakePosition";
    if (!target) {
        Log::Warning(std::string("Tweens::") + caller + ": no target object; nothing shakes");
        return {};
    }
    ShakeOptions options = o;
    // Written as a negated range so that a NaN randomness is caught too.
    if (options.vibrato < 1 || !(options.randomness >= 0 && options.randomness <= 180)) {
        Log::Warning(std::string("Tweens::") + caller + ": vibrato " + std::to_string(options.vibrato) +
                     " and randomness " + std::to_string(options.randomness) +
                     " must be >= 1 and within 0..180; clamped");
        options.vibrato = std::max(1, options.vibrato);
        // Clamping leaves NaN as NaN, so it needs a value of its own.
        options.randomness = std::isnan(options.randomness) ? 90.0f : std::clamp(options.randomness, 0.0f, 180.0f);
    }
    // Checked before the track is built, since the track sizes its path from the duration. The
    // check in Add then sees a valid number and does not warn twice.
    duration = CheckedSeconds(duration, caller, "duration");
    auto track = std::make_unique<ShakeTrack>(target, rotation, duration, strength, options);
    return Add(target, std::move(track), duration, Ease::Linear, options.delay, options.unscaled,
               options.onComplete, caller);
}

Tweens::Entry* Tweens::Find(TweenHandle tween) const { return entries_.Find(tween.id); }

// Marks the entry dead first, so a callback that kills the same tween no longer finds it and
// cannot finish it twice.
void Tweens::Finish(Entry& e, bool complete) {
    e.dead = true;
    std::function<void()> onComplete;
    if (complete) {
        // A tween completed during its delay has not read its start value yet. A shake needs it,
        // because End writes that value back; without Begin it would write zero.
        if (!e.started) {
            e.started = true;
            e.track->Begin(random_);
        }
        e.track->End();
        onComplete = std::move(e.onComplete);
    }
    // Outside a tick this frees e, so nothing may touch e from here on; that is why onComplete was
    // moved to a local first.
    entries_.DropEnded();
    if (onComplete) onComplete();
}

void Tweens::Kill(TweenHandle tween, bool complete) {
    if (Entry* e = Find(tween)) Finish(*e, complete);
}

int Tweens::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    // Ids first: completion calls may start or kill tweens while this runs.
    const ObjectId id = target->Id();
    int killed = 0;
    // Each id is looked up again, because an earlier completion call may have ended that tween;
    // one ended that way is not counted.
    for (uint64_t tween : entries_.LiveIds([id](const Entry& e) { return e.hasOwner && e.owner == id; }))
        if (Entry* e = entries_.Find(tween)) {
            Finish(*e, complete);
            ++killed;
        }
    return killed;
}

// No end values are written and no completion calls are made.
void Tweens::KillAll() { entries_.EndAll(); }

bool Tweens::IsActive(TweenHandle tween) const { return Find(tween) != nullptr; }

size_t Tweens::ActiveCount() const { return entries_.ActiveCount(); }

void Tweens::Tick(const Time& time) {
    // A callback that calls Tick again returns here, before clock_ is changed under the running
    // check.
    if (entries_.Ticking()) return;
    // Set before the callbacks run, so that tweens they create are stamped with this frame's time.
    clock_ = &time;
    // Tweens created by the calls below start with the next frame; a tween whose object is gone
    // ends with it, silently.
    entries_.Tick([this, &time](Entry& e) {
        const double now = e.unscaled ? time.unscaledTime : time.time;
        // Time since the delay ended, negative while it lasts: created at 10 with a delay of 0.5,
        // a tween has run -0.25 at 10.25.
        const double run = now - e.createdAt - e.delay;
        if (run + kEpsilon < 0) return;
        if (!e.started) {
            e.started = true;
            e.track->Begin(random_);
            // Begin calls the getter, which may kill this tween or destroy its owner; in that case
            // nothing more is written.
            if (!e.Live()) {
                e.dead = true;
                return;
            }
        }
        // A zero duration also ends here, on the first frame after the delay, so the division
        // below never has a zero divisor.
        if (run + kEpsilon >= e.duration) {
            // Set before the calls below, so inside onComplete the handle already reads as
            // inactive.
            e.dead = true;
            e.track->End();
            auto onComplete = std::move(e.onComplete);
            if (onComplete) onComplete();
            return;
        }
        // A run of 0.3 s out of 1.2 s gives t = 0.25, which OutQuad turns into 0.4375.
        const float t = static_cast<float>(run / e.duration);
        e.track->Apply(t, ApplyEase(e.ease, t));
    });
}

}  // namespace ov
