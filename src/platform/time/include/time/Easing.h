#pragma once
// Easing curves shared by the tweens and anything else that shapes a 0..1 progress.
#include <optional>
#include <string_view>

namespace ov {

/// Shapes of progress over a tween. OutQuad is the default of every tween (fast start, soft stop).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// Number of Ease values, for tables that walk them all.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The eased progress for T in [0, 1] (clamped). Exactly 0 at T <= 0 and exactly 1 at T >= 1;
/// Back and Elastic leave [0, 1] in between.
float ApplyEase(Ease ease, float t);

/// "OutQuad" and back, for template fields and logs.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace ov
