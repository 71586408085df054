/*
 * Plays keyframed clips on an object and its descendants, choosing the clip through a small state
 * machine driven by named bools. Each update takes at most one transition, moves the clock of the
 * current state on, and writes the sampled values into transforms and sprite colours. The state
 * name and stateTime carry the playback position between frames, and everything else is looked up
 * from them. The codecs in the first half read and write the states, transitions and parameters as
 * JSON.
 */
#include "anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/Log.h"
#include "templates/JsonPathScope.h"
#include "time/Time.h"
#include "render/SpriteRenderer.h"
#include "render/SpriteShape.h"
#include "templates/TypeRegistry.h"
#include "engine/Engine.h"

namespace ov {
namespace {

using Scope = JsonPathScope;

// An absent optional key counts as success and leaves out untouched, so callers reset their value
// to its defaults first.
bool ReadString(JsonView obj, const char* key, std::string& out, LoadContext& ctx, bool required) {
    JsonView v = obj.Get(key);
    if (!v.IsValid()) {
        if (!required) return true;
        ctx.Fail(std::string("missing \"") + key + "\" in " + obj.Dump());
        return false;
    }
    Scope s(ctx, key);
    return FieldCodec<std::string>::Read(v, out, ctx);
}


}  // namespace

// The clip is optional, and a state without one keeps the default clip. The name must not be
// empty, because an empty state name means "not chosen yet" to OnCreate and Advance.
bool FieldCodec<AnimatorState>::Read(JsonView v, AnimatorState& out, LoadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail("expected a state {name, clip}, got " + v.Describe());
        return false;
    }
    if (!RequireOnlyKeys(v, {"name", "clip"}, ctx, "a state")) return false;
    out = AnimatorState{};
    if (!ReadString(v, "name", out.name, ctx, true)) return false;
    if (out.name.empty()) {
        ctx.Fail("a state needs a non-empty name");
        return false;
    }
    if (JsonView c = v.Get("clip"); c.IsValid()) {
        Scope s(ctx, "clip");
        if (!FieldCodec<AnimationClip>::Read(c, out.clip, ctx)) return false;
    }
    return true;
}

std::string FieldCodec<AnimatorState>::Write(const AnimatorState& value) {
    return "{\"name\":" + JsonQuote(value.name) + ",\"clip\":" + FieldCodec<AnimationClip>::Write(value.clip) + "}";
}

// A missing or empty "from" becomes "*", which TakeTransition matches against every state. Whether
// the named states exist is not checked here but in OnCreate, once the whole list is present.
bool FieldCodec<AnimatorTransition>::Read(JsonView v, AnimatorTransition& out, LoadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail("expected a transition {from, to, bool, value}, got " + v.Describe());
        return false;
    }
    if (!RequireOnlyKeys(v, {"from", "to", "bool", "value"}, ctx, "a transition")) return false;
    out = AnimatorTransition{};
    if (!ReadString(v, "from", out.from, ctx, false)) return false;
    if (out.from.empty()) out.from = "*";
    if (!ReadString(v, "to", out.to, ctx, true)) return false;
    if (!ReadString(v, "bool", out.parameter, ctx, true)) return false;
    if (JsonView b = v.Get("value"); b.IsValid()) {
        Scope s(ctx, "value");
        if (!FieldCodec<bool>::Read(b, out.value, ctx)) return false;
    }
    return true;
}

// Writes all four keys, so a transition read without "from" comes back out with an explicit "*".
std::string FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& value) {
    return "{\"from\":" + JsonQuote(value.from) + ",\"to\":" + JsonQuote(value.to) +
           ",\"bool\":" + JsonQuote(value.parameter) + ",\"value\":" + (value.value ? "true" : "false") + "}";
}

bool FieldCodec<AnimatorBool>::Read(JsonView v, AnimatorBool& out, LoadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail("expected a parameter {name, value}, got " + v.Describe());
        return false;
    }
    if (!RequireOnlyKeys(v, {"name", "value"}, ctx, "a parameter")) return false;
    out = AnimatorBool{};
    if (!ReadString(v, "name", out.name, ctx, true)) return false;
    if (JsonView b = v.Get("value"); b.IsValid()) {
        Scope s(ctx, "value");
        if (!FieldCodec<bool>::Read(b, out.value, ctx)) return false;
    }
    return true;
}

std::string FieldCodec<AnimatorBool>::Write(const AnimatorBool& value) {
    return "{\"name\":" + JsonQuote(value.name) + ",\"value\":" + (value.value ? "true" : "false") + "}";
}

void Animator::OnCreate() {
    // Names are checked once here, where a designer's typo can be reported with its object.
    for (const auto& t : transitions) {
        for (const std::string* name : {&t.from, &t.to}) {
            if (*name == "*" || FindState(*name)) continue;
            Log::Info("animator on \"" + gameObject().Path() + "\": transition names the unknown state \"" + *name +
                      "\"; it is never taken");
        }
    }
    // Clearing an unknown name lets the next step fall back to the first state. stateTime is left
    // alone, so a start time set beforehand survives.
    if (!state.empty() && !FindState(state)) {
        Log::Info("animator on \"" + gameObject().Path() + "\": no state \"" + state + "\"; starting in the first");
        state.clear();
    }
    if (state.empty() && !states.empty()) state = states.front().name;
}

void Animator::OnUpdate() { Advance(Time::Current().deltaTime); }

// Adds the parameter if no entry has that name. Nothing switches here: transitions look at the
// value in the next Advance.
void Animator::SetBool(std::string_view name, bool value) {
    for (auto& p : parameters)
        if (p.name == name) {
            p.value = value;
            return;
        }
    parameters.push_back(AnimatorBool{std::string(name), value});
}

// An unknown parameter reads as false, so a transition waiting for false can fire without the
// parameter ever being declared.
bool Animator::GetBool(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return p.value;
    return false;
}

// Playing the state that is already current restarts it from time 0, whereas transitions into the
// current state are skipped. An unknown name changes nothing.
void Animator::Play(std::string_view stateName) {
    if (!FindState(stateName)) {
        Log::Info("animator on \"" + gameObject().Path() + "\": no state \"" + std::string(stateName) + "\" to play");
        return;
    }
    EnterState(std::string(stateName));
}

// With duplicate names the first one wins. The pointer refers into the states vector and is
// invalid once that vector reallocates.
const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Falls back to the first state when the stored name is empty or unknown, so null means there are
// no states at all.
const AnimatorState* Animator::CurrentState() const {
    if (const AnimatorState* s = FindState(state)) return s;
    return states.empty() ? nullptr : &states.front();
}

// The comparison is reliable because Advance clamps a non-looping clip to its duration: at 0.48 of
// 0.5, a step of 0.03 stores 0.5, not 0.51. A looping clip is never finished.
bool Animator::IsCurrentStateFinished() const {
    const AnimatorState* s = CurrentState();
    return s && !s->clip.loop && stateTime >= s->clip.duration;
}

void Animator::EnterState(const std::string& name) {
    state = name;
    stateTime = 0;
}

// List order is priority: the first transition that qualifies is taken and the rest wait for a
// later frame.
bool Animator::TakeTransition() {
    const AnimatorState* current = CurrentState();
    if (!current) return false;
    for (const auto& t : transitions) {
        // Without this skip, a "*" transition whose bool stays set would re-enter its own target
        // every frame and hold it at the start of its clip.
        if (t.to == current->name) continue;
        if (t.from != "*" && t.from != current->name) continue;
        if (GetBool(t.parameter) != t.value || !FindState(t.to)) continue;
        EnterState(t.to);
        return true;
    }
    return false;
}

// The transition comes before the clock, so a state entered this frame already receives this
// frame's step: with dt 0.02 and speed 1 its first pose is sampled at 0.02, not 0.
void Animator::Advance(float dt) {
    // One transition a frame at most: two that point at each other must not spin in one update.
    TakeTransition();
    const AnimatorState* current = CurrentState();
    if (!current) return;
    // Reached when states were filled in after OnCreate; it records the fallback state by name.
    if (state.empty()) state = current->name;
    const AnimationClip& clip = current->clip;
    const float step = dt * speed;
    // A looping clip, or one not yet at its end, moves its targets on its own.
    if (speed > 0 && !clip.tracks.empty() && (clip.loop || stateTime < clip.duration)) Engine::KeepFramesComing();
    // A NaN or infinite step would spoil stateTime for good, so it is dropped. With a zero or
    // negative speed the clock stands still, but the pose is still applied.
    if (std::isfinite(step) && step > 0) {
        stateTime += step;
        if (clip.loop) {
            // The overshoot carries into the next round: 0.9 plus 0.25 in a clip of length 1 gives
            // 0.15, and a step spanning several rounds wraps just as well.
            stateTime = std::fmod(stateTime, clip.duration);
        } else {
            stateTime = std::min(stateTime, clip.duration);
        }
    }
    ApplyPose();
}

// An empty path means the animator's own object; others are searched from it.
GameObject* Animator::ResolveTarget(const std::string& path) {
    // Paths are looked up once; a target destroyed later simply stops being animated.
    for (const auto& [p, handle] : bindings_)
        if (p == path) return handle.Get();
    GameObject* found = path.empty() ? &gameObject() : gameObject().FindPath(path);
    // A failed lookup is stored too, so it is logged once rather than every frame, and an object
    // that appears at that path later is not picked up.
    bindings_.emplace_back(path, Handle<GameObject>(found));
    if (!found) Log::Info("animator on \"" + gameObject().Path() + "\": no object \"" + path + "\" to animate");
    return found;
}

// Tracks are applied in list order, so of two tracks on the same property and target the later one
// wins.
void Animator::ApplyPose() {
    const AnimatorState* current = CurrentState();
    if (!current) return;
    for (const auto& track : current->clip.tracks) {
        AnimationKey k;
        if (!track.Sample(stateTime, k)) continue;
        GameObject* o = ResolveTarget(track.target);
        if (!o) continue;
        const float* v = k.values;
        switch (track.property) {
            case AnimatedProperty::Position:
                // A key with two values moves the object in the plane and keeps its current z.
                o->SetLocalPosition({v[0], v[1], k.count >= 3 ? v[2] : o->localPosition().z});
                break;
            case AnimatedProperty::Rotation:
                o->SetLocalRotation(v[0]);
                break;
            case AnimatedProperty::Scale:
                // A single value scales x and y alike; z keeps its current scale whatever the key
                // holds.
                o->SetLocalScale({v[0], k.count >= 2 ? v[1] : v[0], o->localScale().z});
                break;
            case AnimatedProperty::Color:
            case AnimatedProperty::Alpha: {
                Color* color = nullptr;
                // If the target has both components, only the SpriteRenderer is coloured.
                if (auto* sr = o->GetComponent<SpriteRenderer>()) color = &sr->color;
                else if (auto* shape = o->GetComponent<SpriteShape>()) color = &shape->color;
                if (!color) break;
                if (track.property == AnimatedProperty::Alpha) {
                    // Only the alpha channel is written, so this track can run beside a Color
                    // track with three values, which in turn leaves alpha alone.
                    color->a = v[0];
                } else {
                    *color = {v[0], v[1], v[2], k.count >= 4 ? v[3] : color->a};
                }
                break;
            }
        }
    }
}

// bindings_ is not registered, since ResolveTarget refills it on demand.
OV_REGISTER_COMPONENT(Animator, [](TypeBuilder<Animator>& t) {
    t.Field("speed", &Animator::speed)
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("parameters", &Animator::parameters)
        .Field("state", &Animator::state)
        .Field("stateTime", &Animator::stateTime);
});

}  // namespace ov
