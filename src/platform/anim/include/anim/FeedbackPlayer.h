#pragma once
// Plays a sequence of feedbacks configured in template data: camera shakes, a flash of a
// sprite, sound groups, haptic patterns. Each feedback may wait a delay first; everything runs
// on game time and ends silently if the player's object goes away.
//
//   {"type": "FeedbackPlayer", "feedbacks": [
//     {"type": "CameraShake", "duration": 0.3, "strength": [0.3, 0.3]},
//     {"type": "Flash", "sprite": "Body", "color": [1, 0.2, 0.2, 1], "duration": 0.2},
//     {"type": "Sound", "group": "Dog Cries 4", "volume": 1, "delay": 0.1}]}
#include <string>
#include <vector>

#include "scene/Component.h"
#include "templates/FieldCodec.h"
#include "scene/GameObject.h"
#include "base/Math.h"
#include "time/Timers.h"
#include "time/Tweens.h"
#include "templates/TypeRegistry.h"
#include "services/Haptics.h"

namespace ov {

class SpriteRenderer;

struct Feedback {
    enum class Kind { CameraShake, Flash, Sound, Haptic };
    Kind kind = Kind::Sound;
    /// Seconds of game time between PlayFeedbacks and this feedback.
    float delay = 0;
    /// Length of a shake or a flash.
    float duration = 0.2f;
    /// CameraShake: the object to shake (empty: the main camera's object).
    Handle<GameObject> target;
    /// CameraShake: how far in world units along each axis.
    Vec3 strength{0.3f, 0.3f, 0};
    /// Flash: the sprite that shows `color` and fades back to its own colour.
    Handle<SpriteRenderer> sprite;
    Color color{1, 1, 1, 1};
    /// Sound: a sound group of the audio manager, played once at `volume`.
    std::string group;
    float volume = 1;
    /// Haptic: the pattern to play.
    HapticPattern pattern = HapticPattern::HeavyImpact;
};

template <>
struct FieldCodec<Feedback> {
    static bool Read(JsonView v, Feedback& out, LoadContext& ctx);
    static std::string Write(const Feedback& value);
};

class FeedbackPlayer : public Component {
    OV_COMPONENT(FeedbackPlayer)
public:
    std::vector<Feedback> feedbacks;

    /// Starts the whole sequence from its beginning (a sequence already running goes on too).
    void PlayFeedbacks();
    /// Ends everything pending; flashed sprites get their own colour back.
    void StopFeedbacks();
    /// True from PlayFeedbacks until the last delay, and shake or flash, has passed.
    bool IsPlaying() const;
    /// Times the sequence was started.
    int PlayCount() const { return playCount_; }

protected:
    void OnDestroyed() override;

private:
    void Run(const Feedback& f);

    std::vector<TimerHandle> timers_;
    std::vector<TweenHandle> tweens_;
    double playingUntil_ = -1;
    int playCount_ = 0;
};

}  // namespace ov
