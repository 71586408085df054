#pragma once
// The in-level HUD: level title, run time, progress through the sections and the pause button.
// It owns the run timer, whose tick count is the level's time on the level complete screen. The
// HUD lives across restarts of a level and goes only on the way home, taking its timer along.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Timers.h"
#include "platform/TypeRegistry.h"

namespace ov {
class Slider;
class Text;
}  // namespace ov

class UILevelMain : public ov::Component {
    OV_COMPONENT(UILevelMain)
public:
    /// One tick of the run timer: the single-precision value of 1/60 s, in scaled game time.
    static constexpr float kTickPeriod = 0.016666668f;
    /// How long a checkpoint's progress animation and its two shakes last.
    static constexpr float kSliderAnimTime = 0.3f;

    /// Progress through the level's sections, 0 at the start and 1 at the door.
    ov::Handle<ov::Slider> slider;
    ov::Handle<ov::Text> curLevel;
    ov::Handle<ov::Text> curLevelShadow;
    ov::Handle<ov::Text> curCountTimeShadow;
    ov::Handle<ov::Text> curCountTime;
    /// Ticks of the run timer since the run started.
    int timerCount = 0;
    /// Created at the first start of a run in this HUD and reused by every later one.
    ov::TimerHandle levelMainTimer;

    /// Level title, empty progress, zero time; leaves the run timer as it is.
    void ResetSlider();
    /// Resumes the run timer, or creates it at the first run of this HUD.
    void StartCountTime();
    /// Pauses (true) or resumes (false) the run timer; nothing before the first run.
    void SetLevelMainTimerPause(bool isPause);
    /// Shows COUNT ticks on both time labels.
    void SetCountTime(int count);
    /// Animates the progress to CURVALUE with a rotation and a position shake.
    void UpdateSlider(float curValue);
    /// The pause button: holds the player and opens the pause screen.
    void ShowLevelPauseUI();
    int GetTimerCount() const { return timerCount; }

protected:
    void OnStart() override;

private:
    void SetBoth(const ov::Handle<ov::Text>& main, const ov::Handle<ov::Text>& shadow, const std::string& text);
};
