#pragma once
// The in-level HUD: level title, run time, progress through the sections and the pause button.
// It owns the run timer, whose tick count is the level's time on the level complete screen. The
// HUD lives across restarts of a level and goes only on the way home, taking its timer along.
//
// The run timer counts the game time of the physics steps it runs through, in ticks of 1/60 s:
// a frame rate never changes the count of a flight (a timer that ticks at most once a frame
// falls behind whenever a frame lasts longer than a tick, and a slow machine would set better
// records). The count is exact: five steps of 0.02 s are six ticks.
#include <string>

#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "time/Timers.h"

namespace ov {
class Slider;
class Text;
}  // namespace ov

/// State of the run timer: none before the first run of the HUD, then running or paused.
struct RunTimer {
    bool exists = false;
    bool paused = false;
    /// Fixed steps run while the timer ran, since the last reset.
    int steps = 0;
    bool IsNull() const { return !exists; }
    bool IsRunning() const { return exists && !paused; }
};

class UILevelMain : public ov::Component {
    OV_COMPONENT(UILevelMain)
public:
    /// Ticks of the run timer in one second of game time.
    static constexpr int kTicksPerSecond = 60;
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
    RunTimer levelMainTimer;
    /// The split at a checkpoint: the run's lead over the ghost, shown for a moment.
    ov::Handle<ov::GameObject> splitChip;
    ov::Handle<ov::Text> splitLabel;
    /// Seconds a split stays up.
    static constexpr float kSplitShowTime = 1.6f;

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
    /// Shows DELTATICKS (the run minus the ghost at a checkpoint) as "-0.42" in green when ahead,
    /// "+0.42" in red when behind, for kSplitShowTime.
    void ShowSplit(int deltaTicks);
    /// The split text for DELTATICKS: a sign, seconds and hundredths.
    static std::string SplitText(int deltaTicks);
    /// The pause button: holds the player and opens the pause screen.
    void ShowLevelPauseUI();
    int GetTimerCount() const { return timerCount; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    /// Narrows the progress bar so that its star, at either end, stays clear of the level and
    /// time chips (which grow with the large HUD text); never wider than the template's bar.
    void FitProgressBetweenChips();

    ov::TimerHandle splitTimer_;
    float barWidth_ = 0;    // the template's width of the bar
    float fittedFor_ = -1;  // the canvas width the bar was fitted to
    void SetBoth(const ov::Handle<ov::Text>& main, const ov::Handle<ov::Text>& shadow, const std::string& text);
};
