#pragma once
// The player's accessibility choices, kept across launches: thrust by toggle instead of hold,
// reduced motion (no camera or progress-bar shake, no flash), and larger HUD text.
class AccessibilitySettings {
public:
    static constexpr const char* kToggleThrustKey = "OV_ToggleThrust";
    static constexpr const char* kReducedMotionKey = "OV_ReducedMotion";
    static constexpr const char* kLargeHudTextKey = "OV_LargeHudText";
    /// How much larger the HUD's chips and their text are drawn.
    static constexpr float kLargeHudScale = 1.3f;

    /// Stored 1 means on; anything else, or nothing, off.
    static bool ToggleThrust();
    static void SetToggleThrust(bool on);
    static bool ReducedMotion();
    static void SetReducedMotion(bool on);
    static bool LargeHudText();
    static void SetLargeHudText(bool on);
};
