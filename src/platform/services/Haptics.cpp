/*
 * Records haptic requests and plays them as rumble on game controllers. PlayTransient and
 * PlayPattern do nothing while enabled is false; otherwise they first Record the request, in
 * played_ and in the event journal if one is current, then choose motor strengths for Rumble. A
 * request is therefore recorded even when no pad can play it.
 */
#include "services/Haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/EventJournal.h"
#include "time/Time.h"

namespace ov {
namespace {

const char* PatternName(HapticPattern p) {
    switch (p) {
        case HapticPattern::Selection: return "Selection";
        case HapticPattern::Success: return "Success";
        case HapticPattern::Warning: return "Warning";
        case HapticPattern::Failure: return "Failure";
        case HapticPattern::LightImpact: return "LightImpact";
        case HapticPattern::MediumImpact: return "MediumImpact";
        case HapticPattern::HeavyImpact: return "HeavyImpact";
    }
    return "?";
}
}  // namespace

Haptics::Haptics() = default;

Haptics::~Haptics() = default;

void Haptics::Record(const Request& r) {
    played_.push_back(r);
    if (EventJournal* journal = EventJournal::Current()) {
        if (r.transient)
            journal->Record("haptic", {{"intensity", r.intensity}, {"sharpness", r.sharpness}});
        else
            journal->Record("haptic", {{"pattern", PatternName(r.pattern)}});
    }
}

void Haptics::Rumble(float low, float high, int milliseconds) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // SDL finds a controller by instance id only if it is already open, so pads that nobody
        // opened give null and are skipped.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad)
            SDL_GameControllerRumble(pad, static_cast<Uint16>(std::clamp(low, 0.0f, 1.0f) * 0xFFFF),
                                     static_cast<Uint16>(std::clamp(high, 0.0f, 1.0f) * 0xFFFF), milliseconds);
    }
}

void Haptics::PlayTransient(float intensity, float sharpness) {
    if (!enabled) return;
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    sharpness = std::clamp(sharpness, 0.0f, 1.0f);
    // The pattern is a filler here: Record looks at it only when transient is false.
    Record({true, HapticPattern::Selection, intensity, sharpness, Time::Current().time});
    // Sharp pulses sit on the high-frequency motor, soft ones on the low one.
    Rumble(intensity * (1 - sharpness), intensity * sharpness, 40);
}

void Haptics::PlayPattern(HapticPattern pattern) {
    if (!enabled) return;
    Record({false, pattern, 1, 1, Time::Current().time});
    switch (pattern) {
        case HapticPattern::HeavyImpact: Rumble(1, 0.6f, 180); break;
        case HapticPattern::Failure: Rumble(0.8f, 0.3f, 400); break;
        case HapticPattern::MediumImpact: Rumble(0.6f, 0.4f, 120); break;
        // Selection, Success, Warning and LightImpact share this short, weak pulse.
        default: Rumble(0.3f, 0.5f, 60); break;
    }
}

}  // namespace ov
