#pragma once
// The player's accessibility choices, kept across launches: thrust by toggle instead of hold,
// reduced motion (no camera or progress-bar shake, no flash), larger HUD text, and hitboxes
// (every collider outlined over the picture, to learn a level by).
class AccessibilitySettings {
public:
    static constexpr const char* kToggleThrustKey = "OV_ToggleThrust";
    static constexpr const char* kReducedMotionKey = "OV_ReducedMotion";
    static constexpr const char* kLargeHudTextKey = "OV_LargeHudText";
    static constexpr const char* kShowHitboxesKey = "OV_ShowHitboxes";
    /// How much larger the HUD's chips and their text are drawn.
    static constexpr float kLargeHudScale = 1.3f;

    /// Stored 1 means on; anything else, or nothing, off.
    static bool ToggleThrust();
    static void SetToggleThrust(bool on);
    static bool ReducedMotion();
    static void SetReducedMotion(bool on);
    static bool LargeHudText();
    static void SetLargeHudText(bool on);
    static bool ShowHitboxes();
    /// Stores the choice and shows or hides the engine's collider overlay at once.
    static void SetShowHitboxes(bool on);
    /// Shows the overlay as stored (at start).
    static void ApplyShowHitboxes();
};
