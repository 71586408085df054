#pragma once
// How a label looks: size, colour, alignment in its box, what happens when it does not fit.
#include <string>

#include "base/Math.h"

namespace ov {

enum class TextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

/// Overflow: no automatic wrapping, text may leave the box. Wrap: wrap to the box width, what
/// does not fit the height is cut by the box. Ellipsis: wrap, and end the last line that fits with "…".
/// BestFit: the largest size from size down to minSize whose wrapped text fits the box.
enum class TextOverflow { Overflow, Wrap, Ellipsis, BestFit };

struct TextStyle {
    int size = 32;                       ///< pixel size of the font
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::MiddleCenter;
    TextOverflow overflow = TextOverflow::Wrap;
    int minSize = 10;                    ///< smallest size BestFit may pick
    bool bold = false;
    float lineSpacing = 1.0f;            ///< multiplies the distance between baselines
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    int outlineWidth = 2;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -2};            ///< pixels, y up: (2,-2) is right and down
    /// Chooses the CJK face: "Japanese", "Korean", "Chinese", "ChineseTraditional" (or ja, ko,
    /// zh, zh-TW). Empty: Hangul in the text picks Korean, kana Japanese, else Chinese.
    std::string language;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace ov
