#pragma once
// Keyframed animation data: a clip is a set of tracks, each moving one property of one object
// (local position, rotation, scale, or the colour or alpha of its sprite) through keys that are
// interpolated linearly. The template format is in docs/animation.md.
#include <string>
#include <vector>

#include "templates/FieldCodec.h"

namespace ov {

enum class AnimatedProperty { Position, Rotation, Scale, Color, Alpha };

/// One key: a time in seconds from the start of the clip and up to four values.
struct AnimationKey {
    float time = 0;
    float values[4] = {0, 0, 0, 0};
    int count = 0;
};

struct AnimationTrack {
    /// Path of names from the animator's object; empty for that object itself.
    std::string target;
    AnimatedProperty property = AnimatedProperty::Position;
    /// In ascending time.
    std::vector<AnimationKey> keys;

    /// The values at TIME (held before the first and after the last key); false with no keys.
    bool Sample(float time, AnimationKey& out) const;
};

struct AnimationClip {
    /// Seconds; a looping clip starts over after it.
    float duration = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

/// How many values a key of PROPERTY may carry (min and max).
void AnimatedValueCount(AnimatedProperty property, int& minCount, int& maxCount);
const char* AnimatedPropertyName(AnimatedProperty property);

template <>
struct FieldCodec<AnimationTrack> {
    static bool Read(JsonView v, AnimationTrack& out, LoadContext& ctx);
    static std::string Write(const AnimationTrack& value);
};

template <>
struct FieldCodec<AnimationClip> {
    static bool Read(JsonView v, AnimationClip& out, LoadContext& ctx);
    static std::string Write(const AnimationClip& value);
};

}  // namespace ov
