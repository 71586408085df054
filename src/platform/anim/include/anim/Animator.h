#pragma once
// The animation controller: named states, each playing one keyframed clip, and transitions
// between them chosen by bool parameters ("Destroy" true moves the shield from "Idle" to
// "Destroy"). It advances with game time times `speed` in the per-frame update; switching the
// component off freezes it where it stands. The template format is in docs/animation.md.
#include <string>
#include <string_view>
#include <vector>

#include "scene/Component.h"
#include "scene/GameObject.h"
#include "templates/TypeRegistry.h"
#include "anim/AnimationClip.h"

namespace ov {

struct AnimatorState {
    std::string name;
    AnimationClip clip;
};

/// Taken when the current state is `from` ("*": any other state) and bool `parameter` equals
/// `value`.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string parameter;
    bool value = true;
};

/// A bool parameter and its value.
struct AnimatorBool {
    std::string name;
    bool value = false;
};

template <>
struct FieldCodec<AnimatorState> {
    static bool Read(JsonView v, AnimatorState& out, LoadContext& ctx);
    static std::string Write(const AnimatorState& value);
};
template <>
struct FieldCodec<AnimatorTransition> {
    static bool Read(JsonView v, AnimatorTransition& out, LoadContext& ctx);
    static std::string Write(const AnimatorTransition& value);
};
template <>
struct FieldCodec<AnimatorBool> {
    static bool Read(JsonView v, AnimatorBool& out, LoadContext& ctx);
    static std::string Write(const AnimatorBool& value);
};

class Animator : public Component {
    OV_COMPONENT(Animator)
public:
    /// Playback rate: 1 is normal, 0 holds the current pose (transitions are still taken).
    float speed = 1;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// Bool parameters with their values; SetBool adds missing ones.
    std::vector<AnimatorBool> parameters;
    /// The state playing; a template sets the starting one (empty: the first state).
    std::string state;
    /// Seconds into the current state's clip (wrapped for looping clips, held at the end otherwise).
    float stateTime = 0;

    void SetBool(std::string_view name, bool value);
    /// False for a parameter never set.
    bool GetBool(std::string_view name) const;
    /// Jumps to a state from its start; unknown names are logged and ignored.
    void Play(std::string_view stateName);
    /// The state playing now (the first one until the first update when none was chosen).
    const AnimatorState* CurrentState() const;
    /// True once a clip that does not loop has reached its end.
    bool IsCurrentStateFinished() const;
    /// Takes a transition if one applies, advances by DT seconds of game time (already scaled by
    /// the caller) times `speed` and writes the pose. The per-frame update calls it.
    void Advance(float dt);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    const AnimatorState* FindState(std::string_view name) const;
    void EnterState(const std::string& name);
    bool TakeTransition();
    void ApplyPose();
    GameObject* ResolveTarget(const std::string& path);

    std::vector<std::pair<std::string, Handle<GameObject>>> bindings_;
};

}  // namespace ov
