/*
 * Converts animation clips and tracks to and from JSON and samples a track at a given time.
 * Reading a clip passes its tracks to the track codec, which settles the property before the keys
 * because the property decides how many values a key may hold. Reading also makes sure that key
 * times never go backwards and that the keys of one track carry equally many values; Sample relies
 * on both. A failed read returns false and may leave the output partly filled.
 */
#include "anim/AnimationClip.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "templates/JsonPathScope.h"

namespace ov {
namespace {

// Nine significant digits are enough to read back the same float. JSON has no infinity or NaN, so
// those become null.
std::string Num(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}


using Scope = JsonPathScope;

}  // namespace

// The counts leave out the key's time. The optional extra value is z for a position and alpha for
// a colour.
void AnimatedValueCount(AnimatedProperty property, int& minCount, int& maxCount) {
    switch (property) {
        case AnimatedProperty::Position: minCount = 2; maxCount = 3; return;
        case AnimatedProperty::Rotation: minCount = 1; maxCount = 1; return;
        case AnimatedProperty::Scale: minCount = 1; maxCount = 2; return;
        case AnimatedProperty::Color: minCount = 3; maxCount = 4; return;
        case AnimatedProperty::Alpha: minCount = 1; maxCount = 1; return;
    }
    minCount = maxCount = 1;
}

const char* AnimatedPropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Position: return "position";
        case AnimatedProperty::Rotation: return "rotation";
        case AnimatedProperty::Scale: return "scale";
        case AnimatedProperty::Color: return "color";
        case AnimatedProperty::Alpha: return "alpha";
    }
    return "position";
}

// Finds the two keys around the time and blends them. With keys at 1 s (value 10) and 3 s (value
// 20), time 2 gives t = 0.5 and the value 15.
bool AnimationTrack::Sample(float time, AnimationKey& out) const {
    if (keys.empty()) return false;
    if (time <= keys.front().time || keys.size() == 1) {
        out = keys.front();
        return true;
    }
    if (time >= keys.back().time) {
        out = keys.back();
        return true;
    }
    // Finds the first key at or after the time. The returns above leave at least two keys and a
    // time before the last one, so the search stops inside the list.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < time) ++i;
    const AnimationKey& a = keys[i - 1];
    const AnimationKey& b = keys[i];
    const float span = b.time - a.time;
    // Two keys may share a time to make a jump. With keys at 0, 1, 1 and 2, time 1 ends on the
    // first of the pair, and any later time blends from the second.
    const float t = span > 0 ? (time - a.time) / span : 1.0f;
    out.time = time;
    out.count = a.count;
    // All four slots are blended, but only the first count of them carry meaning.
    for (int k = 0; k < 4; ++k) out.values[k] = Lerp(a.values[k], b.values[k], t);
    return true;
}

bool FieldCodec<AnimationTrack>::Read(JsonView v, AnimationTrack& out, LoadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail("expected a track {target, property, keys}, got " + v.Describe());
        return false;
    }
    if (!RequireOnlyKeys(v, {"target", "property", "keys"}, ctx, "a track")) return false;
    // Starts from defaults, so nothing from an earlier value survives and an absent target means
    // the animator's own object.
    out = AnimationTrack{};
    if (JsonView t = v.Get("target"); t.IsValid()) {
        Scope s(ctx, "target");
        if (!FieldCodec<std::string>::Read(t, out.target, ctx)) return false;
    }
    {
        // The inner block ends this scope before the one for the keys opens, so the two are
        // siblings and not nested.
        Scope s(ctx, "property");
        JsonView p = v.Get("property");
        // A missing or non-string property matches none of the names, so it is refused, whereas
        // target may be left out.
        const std::string name = p.IsString() ? p.AsString() : "";
        bool found = false;
        for (auto prop : {AnimatedProperty::Position, AnimatedProperty::Rotation, AnimatedProperty::Scale,
                          AnimatedProperty::Color, AnimatedProperty::Alpha})
            if (name == AnimatedPropertyName(prop)) {
                out.property = prop;
                found = true;
            }
        if (!found) {
            ctx.Fail("expected one of position, rotation, scale, color, alpha, got " + p.Describe());
            return false;
        }
    }
    Scope s(ctx, "keys");
    JsonView keys = v.Get("keys");
    if (!keys.IsArray() || keys.Size() == 0) {
        ctx.Fail("expected a non-empty array of keys [t, v...], got " + keys.Describe());
        return false;
    }
    int minCount = 1, maxCount = 1;
    // Needs the property read above; keys are checked against its range.
    AnimatedValueCount(out.property, minCount, maxCount);
    for (size_t i = 0; i < keys.Size(); ++i) {
        Scope ks(ctx, i);
        JsonView k = keys.At(i);
        // The extra one is the time: a position key has 3 or 4 elements, [t, x, y] or [t, x, y,
        // z].
        const bool sizeOk = k.IsArray() && k.Size() >= static_cast<size_t>(minCount) + 1 &&
                            k.Size() <= static_cast<size_t>(maxCount) + 1;
        // Starting from sizeOk keeps the loop from indexing something that is not an array of the
        // right length.
        bool numbers = sizeOk;
        for (size_t j = 0; numbers && j < k.Size(); ++j) numbers = k.At(j).IsNumber();
        if (!numbers) {
            ctx.Fail("expected a key [t, " + std::to_string(minCount) +
                     (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers] for " +
                     AnimatedPropertyName(out.property) + ", got " + k.Describe());
            return false;
        }
        AnimationKey key;
        key.time = static_cast<float>(k.At(0).AsNumber());
        key.count = static_cast<int>(k.Size()) - 1;
        for (int j = 0; j < key.count; ++j) key.values[j] = static_cast<float>(k.At(j + 1).AsNumber());
        // Equal times pass, so 0, 1, 1, 2 is accepted while 0, 2, 1 is refused.
        if (!std::isfinite(key.time) || key.time < 0 || (!out.keys.empty() && key.time < out.keys.back().time)) {
            ctx.Fail("key times must be finite, at least 0 and ascending, got " + k.Describe());
            return false;
        }
        // Comparing with the first key is enough to keep all of them alike, which lets Sample take
        // the count from either neighbour.
        if (!out.keys.empty() && key.count != out.keys.front().count) {
            ctx.Fail("every key of a track needs the same number of values, got " + k.Describe());
            return false;
        }
        out.keys.push_back(key);
    }
    return true;
}

// Writes only the first count values of each key, so a two-value position does not come back with
// a third.
std::string FieldCodec<AnimationTrack>::Write(const AnimationTrack& value) {
    std::string s = "{\"target\":" + JsonQuote(value.target) + ",\"property\":\"" +
                    AnimatedPropertyName(value.property) + "\",\"keys\":[";
    for (size_t i = 0; i < value.keys.size(); ++i) {
        const AnimationKey& k = value.keys[i];
        s += (i ? ",[" : "[") + Num(k.time);
        for (int j = 0; j < k.count; ++j) s += "," + Num(k.values[j]);
        s += "]";
    }
    return s + "]}";
}

// All three members are optional: an empty object gives a one-second clip that does not loop and
// has no tracks.
bool FieldCodec<AnimationClip>::Read(JsonView v, AnimationClip& out, LoadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail("expected a clip {duration, loop, tracks}, got " + v.Describe());
        return false;
    }
    if (!RequireOnlyKeys(v, {"duration", "loop", "tracks"}, ctx, "a clip")) return false;
    out = AnimationClip{};
    if (JsonView d = v.Get("duration"); d.IsValid()) {
        Scope s(ctx, "duration");
        if (!FieldCodec<float>::Read(d, out.duration, ctx)) return false;
        if (!std::isfinite(out.duration) || out.duration <= 0) {
            ctx.Fail("expected a duration above 0 seconds, got " + d.Describe());
            return false;
        }
    }
    if (JsonView l = v.Get("loop"); l.IsValid()) {
        Scope s(ctx, "loop");
        if (!FieldCodec<bool>::Read(l, out.loop, ctx)) return false;
    }
    if (JsonView t = v.Get("tracks"); t.IsValid()) {
        Scope s(ctx, "tracks");
        if (!FieldCodec<std::vector<AnimationTrack>>::Read(t, out.tracks, ctx)) return false;
    }
    return true;
}

// Writes every member, defaults included, in the form Read takes.
std::string FieldCodec<AnimationClip>::Write(const AnimationClip& value) {
    return "{\"duration\":" + Num(value.duration) + ",\"loop\":" + (value.loop ? "true" : "false") +
           ",\"tracks\":" + FieldCodec<std::vector<AnimationTrack>>::Write(value.tracks) + "}";
}

}  // namespace ov
