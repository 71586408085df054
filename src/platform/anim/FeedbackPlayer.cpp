/*
 * Plays a configured list of feedbacks and converts each one to and from JSON. Reading rejects
 * unknown keys and bad values at load time, so the playing code can take kinds and patterns as
 * given. PlayFeedbacks runs entries without a delay at once and puts the others on engine timers;
 * both ways end in Run, which starts a tween, a sound or a haptic pattern. The timer and tween
 * handles are kept so that StopFeedbacks can cancel what is waiting and complete what is moving.
 * IsPlaying does not look at those handles: it compares the clock with an end time worked out at
 * the start.
 */
#include "anim/FeedbackPlayer.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "engine/Engine.h"
#include "templates/JsonPathScope.h"
#include "base/Log.h"
#include "audio/AudioManager.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {

using Scope = JsonPathScope;

// An absent key counts as success and leaves `out` untouched, so the defaults in Feedback stand.
// False means the key was there but its codec refused the value.
template <class T>
bool ReadOptional(JsonView obj, const char* key, T& out, LoadContext& ctx) {
    JsonView v = obj.Get(key);
    if (!v.IsValid()) return true;
    Scope s(ctx, key);
    return FieldCodec<T>::Read(v, out, ctx);
}

// Searched by name when reading and by value when writing. A new kind needs an entry here, a case
// in Run and a mention in the error text of Read.
const std::pair<const char*, Feedback::Kind> kKinds[] = {
    {"CameraShake", Feedback::Kind::CameraShake},
    {"Flash", Feedback::Kind::Flash},
    {"Sound", Feedback::Kind::Sound},
    {"Haptic", Feedback::Kind::Haptic},
};

const std::pair<const char*, HapticPattern> kPatterns[] = {
    {"Selection", HapticPattern::Selection},       {"Success", HapticPattern::Success},
    {"Warning", HapticPattern::Warning},           {"Failure", HapticPattern::Failure},
    {"LightImpact", HapticPattern::LightImpact},   {"MediumImpact", HapticPattern::MediumImpact},
    {"HeavyImpact", HapticPattern::HeavyImpact},
};

// Gives `a` at t = 0 and `b` at t = 1, alpha included, so a flash can also fade in opacity.
Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

bool FieldCodec<Feedback>::Read(JsonView v, Feedback& out, LoadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail("expected a feedback object with a \"type\", got " + v.Describe());
        return false;
    }
    // A new field has to be listed here too, otherwise Read refuses every feedback that uses it.
    static const std::initializer_list<const char*> kKeys = {"type", "delay", "duration", "target", "strength",
                                                               "sprite", "color", "group", "volume", "pattern"};
    // Counts the recognised keys and compares with the object's size, which catches misspellings.
    // With "type", "delay" and "colour", known is 2 but the size is 3, so the load fails instead
    // of quietly using the default colour.
    size_t known = 0;
    for (const char* k : kKeys) known += v.Get(k).IsValid() ? 1 : 0;
    if (known != v.Size()) {
        ctx.Fail("a feedback takes only type, delay, duration, target, strength, sprite, color, group, volume and "
                 "pattern, got " + v.Dump());
        return false;
    }
    {
        Scope s(ctx, "type");
        JsonView t = v.Get("type");
        bool found = false;
        for (const auto& [name, kind] : kKinds)
            if (t.IsString() && t.AsString() == name) {
                out.kind = kind;
                found = true;
            }
        // Also reached when the type is not a string, since the loop then matches nothing.
        if (!found) {
            ctx.Fail("expected one of CameraShake, Flash, Sound, Haptic, got " + t.Describe());
            return false;
        }
    }
    // Optional like the fields below, but matched against the table of names here instead of going
    // through ReadOptional.
    if (JsonView p = v.Get("pattern"); p.IsValid()) {
        Scope s(ctx, "pattern");
        bool found = false;
        for (const auto& [name, pattern] : kPatterns)
            if (p.IsString() && p.AsString() == name) {
                out.pattern = pattern;
                found = true;
            }
        if (!found) {
            ctx.Fail("expected a haptic pattern (Selection, Success, Warning, Failure, LightImpact, MediumImpact, "
                     "HeavyImpact), got " + p.Describe());
            return false;
        }
    }
    if (!ReadOptional(v, "delay", out.delay, ctx) || !ReadOptional(v, "duration", out.duration, ctx) ||
        !ReadOptional(v, "target", out.target, ctx) || !ReadOptional(v, "strength", out.strength, ctx) ||
        !ReadOptional(v, "sprite", out.sprite, ctx) || !ReadOptional(v, "color", out.color, ctx) ||
        !ReadOptional(v, "group", out.group, ctx) || !ReadOptional(v, "volume", out.volume, ctx))
        return false;
    // Checked after the reads so that the parsed numbers are tested; zero is allowed for both.
    if (out.delay < 0 || out.duration < 0) {
        ctx.Fail("delay and duration must not be negative, got " + v.Dump());
        return false;
    }
    if (out.kind == Feedback::Kind::Sound && out.group.empty()) {
        ctx.Fail("a Sound feedback needs a \"group\"");
        return false;
    }
    // Tests that the key is present, not what the handle points to; Run copes with a handle that
    // yields no sprite. A CameraShake needs no such check because its target falls back to the
    // main camera.
    if (out.kind == Feedback::Kind::Flash && !v.Get("sprite").IsValid()) {
        ctx.Fail("a Flash feedback needs a \"sprite\"");
        return false;
    }
    return true;
}

// Writes all ten keys whatever the kind, including those the kind does not use. They are the same
// ten that Read accepts, so its key count still matches.
std::string FieldCodec<Feedback>::Write(const Feedback& f) {
    std::string type = "Sound";
    for (const auto& [name, kind] : kKinds)
        if (kind == f.kind) type = name;
    std::string pattern = "HeavyImpact";
    for (const auto& [name, p] : kPatterns)
        if (p == f.pattern) pattern = name;
    return "{\"type\":\"" + type + "\",\"delay\":" + FieldCodec<float>::Write(f.delay) +
           ",\"duration\":" + FieldCodec<float>::Write(f.duration) +
           ",\"target\":" + FieldCodec<Handle<GameObject>>::Write(f.target) +
           ",\"strength\":" + FieldCodec<Vec3>::Write(f.strength) +
           ",\"sprite\":" + FieldCodec<Handle<SpriteRenderer>>::Write(f.sprite) +
           ",\"color\":" + FieldCodec<Color>::Write(f.color) + ",\"group\":" + JsonQuote(f.group) +
           ",\"volume\":" + FieldCodec<float>::Write(f.volume) + ",\"pattern\":\"" + pattern + "\"}";
}

void FeedbackPlayer::PlayFeedbacks() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    // Counted only once an engine is known to exist, so a call without one leaves the player
    // unchanged.
    ++playCount_;
    // Handles of finished parts are dropped so a sequence played every run does not pile up.
    std::erase_if(timers_, [engine](TimerHandle t) { return !engine->timers().IsActive(t); });
    std::erase_if(tweens_, [engine](TweenHandle t) { return !engine->tweens().IsActive(t); });
    const double now = engine->time().time;
    for (size_t i = 0; i < feedbacks.size(); ++i) {
        const Feedback& f = feedbacks[i];
        // Sounds and haptic patterns are fire-and-forget; only shakes and flashes last.
        const bool lasts = f.kind == Feedback::Kind::CameraShake || f.kind == Feedback::Kind::Flash;
        // Taking the maximum means a second start can extend the end time but never shorten it.
        // Starting at 10 s, a shake with delay 0.1 and duration 0.3 gives 10.4, and a sound with
        // delay 0.5 then moves it to 10.5.
        playingUntil_ = std::max(playingUntil_, now + f.delay + (lasts ? f.duration : 0.0f));
        if (f.delay <= 0) {
            Run(f);
            continue;
        }
        // The index, not a reference: the list may be edited before the delay is over.
        timers_.push_back(engine->timers().After(
            f.delay,
            [this, i] {
                // The list may have shrunk during the delay, in which case this entry is skipped.
                // If the entry was edited, the new version plays.
                if (i < feedbacks.size()) Run(feedbacks[i]);
            },
            TimerOptions{.owner = this}));
    }
}

void FeedbackPlayer::Run(const Feedback& f) {
    Engine& engine = Engine::Get();
    switch (f.kind) {
        case Feedback::Kind::CameraShake: {
            GameObject* target = f.target.Get();
            if (!target)
                if (Camera* cam = Camera::Main()) target = &cam->gameObject();
            // With neither a live target nor a main camera there is nothing to shake, and the
            // feedback is dropped without an error.
            if (!target) return;
            ShakeOptions options;
            tweens_.push_back(engine.tweens().ShakePosition(target, f.duration, f.strength, options));
            return;
        }
        case Feedback::Kind::Flash: {
            SpriteRenderer* sprite = f.sprite.Get();
            if (!sprite) return;
            // Must be read before the flash colour is written, as the tween fades back to this
            // value.
            const Color own = sprite->color;
            const Color flash = f.color;
            sprite->color = flash;
            // The tween reads and writes its value through two separate lambdas, so both share
            // this float, which outlives the call. It runs from 0 (flash colour) to 1 (own
            // colour): a red flash (1, 0, 0, 1) on a white sprite is (1, 0.5, 0.5, 1) at t = 0.5.
            auto progress = std::make_shared<float>(0.0f);
            Handle<SpriteRenderer> target(sprite);
            TweenOptions options;
            options.ease = Ease::Linear;
            tweens_.push_back(engine.tweens().FloatTo(
                sprite, [progress] { return *progress; },
                [progress, target, own, flash](float t) {
                    *progress = t;
                    // The handle is resolved at every step because the sprite may be destroyed
                    // before the fade is over.
                    if (SpriteRenderer* s = target.Get()) s->color = Mix(flash, own, t);
                },
                1.0f, f.duration, options));
            return;
        }
        case Feedback::Kind::Sound:
            if (AudioManager* audio = Engine::Get().Find<AudioManager>()) audio->PlaySound(f.group, f.volume);
            return;
        case Feedback::Kind::Haptic:
            if (Haptics* haptics = Engine::Get().Find<Haptics>()) haptics->PlayPattern(f.pattern);
            return;
    }
}

// Cancelled timers never reach Run, so delayed feedbacks do not start later. Sounds and haptic
// patterns already begun are not recorded and carry on. The play count is kept.
void FeedbackPlayer::StopFeedbacks() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (TimerHandle t : timers_) engine->timers().Cancel(t);
    // Completing the tweens puts shaken objects back and flashed sprites on their own colour.
    for (TweenHandle t : tweens_) engine->tweens().Kill(t, true);
    timers_.clear();
    tweens_.clear();
    // An end before any non-negative game time makes IsPlaying false at once.
    playingUntil_ = -1;
}

// The comparison is strict, so a sequence of only undelayed sounds or haptics, whose end time
// equals its start time, never reports as playing.
bool FeedbackPlayer::IsPlaying() const { return Time::Current().time < playingUntil_; }

// The delayed callbacks capture `this` and must not fire after the player is gone. The flash
// callbacks hold only a handle, two colours and the shared progress, so they do not depend on the
// player.
void FeedbackPlayer::OnDestroyed() {
    if (Engine* engine = Engine::Current())
        for (TimerHandle t : timers_) engine->timers().Cancel(t);
}

OV_REGISTER_COMPONENT(FeedbackPlayer, [](TypeBuilder<FeedbackPlayer>& t) {
    t.Field("feedbacks", &FeedbackPlayer::feedbacks);
    t.Method("PlayFeedbacks", &FeedbackPlayer::PlayFeedbacks);
    t.Method("StopFeedbacks", &FeedbackPlayer::StopFeedbacks);
});

}  // namespace ov
