/*
 * Reads and writes four on/off choices straight through the engine's preferences, keeping no copy,
 * so a getter returns what is stored now. The hitbox choice alone also acts on the running engine,
 * through ApplyShowHitboxes, which Gamemanager calls again at start.
 */
#include "core/AccessibilitySettings.h"

#include "engine/Engine.h"
#include "data/Prefs.h"
#include "render/ColliderOverlay.h"

namespace {

bool Read(const char* key) { return ov::Engine::Get().prefs().GetInt(key, 0) == 1; }
void Write(const char* key, bool on) { ov::Engine::Get().prefs().SetInt(key, on ? 1 : 0); }

}  // namespace

bool AccessibilitySettings::ToggleThrust() { return Read(kToggleThrustKey); }
void AccessibilitySettings::SetToggleThrust(bool on) { Write(kToggleThrustKey, on); }
bool AccessibilitySettings::ReducedMotion() { return Read(kReducedMotionKey); }
void AccessibilitySettings::SetReducedMotion(bool on) { Write(kReducedMotionKey, on); }
bool AccessibilitySettings::LargeHudText() { return Read(kLargeHudTextKey); }
void AccessibilitySettings::SetLargeHudText(bool on) { Write(kLargeHudTextKey, on); }
bool AccessibilitySettings::ShowHitboxes() { return Read(kShowHitboxesKey); }
void AccessibilitySettings::SetShowHitboxes(bool on) {
    Write(kShowHitboxesKey, on);
    // Must follow the write: ApplyShowHitboxes reads the choice back from the preferences.
    ApplyShowHitboxes();
}
void AccessibilitySettings::ApplyShowHitboxes() {
    if (ov::ColliderOverlay* overlay = ov::Engine::Get().Find<ov::ColliderOverlay>()) overlay->SetShown(ShowHitboxes());
}
