#pragma once
// The haptics facility: transient pulses and predefined patterns, a global switch, and a rumble
// on a connected game controller. A desktop has no vibration motor, so every request is also
// recorded for tests and the driver.
#include <string>
#include <vector>

#include "base/RecentList.h"
#include "engine/Subsystem.h"

namespace ov {

enum class HapticPattern { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class Haptics : public Subsystem {
public:
    struct Request {
        bool transient = true;
        HapticPattern pattern = HapticPattern::Selection;
        float intensity = 0;
        float sharpness = 0;
        double time = 0;
    };

    Haptics();
    ~Haptics() override;

    /// While off nothing is played or recorded.
    bool enabled = true;

    void PlayTransient(float intensity, float sharpness);
    void PlayPattern(HapticPattern pattern);

    /// What was played since start (bounded), oldest first.
    const RecentList<Request>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

private:
    void Record(const Request& r);
    void Rumble(float low, float high, int milliseconds);
    RecentList<Request> played_;
};

}  // namespace ov
