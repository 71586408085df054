/*
 * Plays haptics through the engine's service, and stays silent when there is none. Flight pulses
 * pass the canVibration gate, which each of them closes for 0.25 s. The shield and failure
 * patterns ignore that gate.
 */
#include "presentation/VibrationManager.h"

#include "core/GameDefine.h"
#include "engine/Engine.h"
#include "services/Haptics.h"
#include "templates/TypeRegistry.h"

void VibrationManager::OnCreate() {
    // The stored setting decides before anything can vibrate; no value means not muted.
    if (ov::Haptics* haptics = ov::Engine::Get().Find<ov::Haptics>()) haptics->enabled = !GameDefine::VibrateMuted().value_or(false);
}

void VibrationManager::SetPlayerFlyingVibration(float intensity) {
    if (!canVibration) return;
    if (ov::Haptics* haptics = ov::Engine::Get().Find<ov::Haptics>()) {
        if (isFirst) {
            haptics->PlayTransient(1.0f, 0.85f);
        } else {
            haptics->PlayTransient(intensity, 0.7f);
        }
    }
    // The flag and the gate move on even when no haptics service was found.
    isFirst = false;
    vibrationTimer = ov::Engine::Get().timers().CloseGate(canVibration, 0.25f, *this);
}

void VibrationManager::StopVibrationTimer() {
    canVibration = true;
    isFirst = true;
    // A timer left running would open the next gate too early: closed at 0 s, stopped at 0.1 s and
    // closed again at 0.15 s, it would reopen at 0.25 s instead of 0.4 s.
    ov::Engine::Get().timers().Cancel(vibrationTimer);
}

void VibrationManager::SetDefenseCollisionlVibration() {
    if (ov::Haptics* haptics = ov::Engine::Get().Find<ov::Haptics>()) haptics->PlayPattern(ov::HapticPattern::HeavyImpact);
}

void VibrationManager::SetFailVibration() {
    if (ov::Haptics* haptics = ov::Engine::Get().Find<ov::Haptics>()) haptics->PlayPattern(ov::HapticPattern::Failure);
}

OV_REGISTER_COMPONENT(VibrationManager, [](ov::TypeBuilder<VibrationManager>& t) {
    t.Field("canVibration", &VibrationManager::canVibration);
    t.Field("isFirst", &VibrationManager::isFirst);
});
