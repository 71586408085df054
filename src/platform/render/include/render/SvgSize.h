#pragma once
// The sizes an SVG document gives its root element, read from its text before anything is
// rasterised: the size it is drawn at by default, and the largest it could be rasterised at,
// which is what a bound on pictures has to hold.
#include <optional>
#include <string_view>

#include "base/Math.h"

namespace ov {

class SvgSize {
public:
    /// The pixel size the document declares on its root element (width and height in pixels,
    /// else its viewBox), as the rasteriser reads it; none when it declares no usable size.
    static std::optional<Vec2> Declared(std::string_view document);
    /// The largest size in pixels the root element could be rasterised at (its width and height
    /// in any unit, its viewBox), or none without a root element.
    static std::optional<Vec2> Largest(std::string_view document);
};

}  // namespace ov
