// Picture files of any content, as the texture cache reads their size before anything else: a
// size or none, and the size declared never beyond the largest the root element could be
// rasterised at, which is what the cache bounds.
#include <cmath>

#include "FuzzSupport.h"
#include "render/SvgSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string doc = ov::fuzz::Text(data, size);
    const std::optional<ov::Vec2> declared = ov::SvgSize::Declared(doc);
    const std::optional<ov::Vec2> largest = ov::SvgSize::Largest(doc);
    if (declared) {
        if (!(declared->x >= 1 && declared->y >= 1) || !std::isfinite(declared->x) || !std::isfinite(declared->y))
            __builtin_trap();
        // The two read the same text through float and double: a rounding apart at most.
        if (!largest || declared->x > largest->x * 1.000001f + 1 || declared->y > largest->y * 1.000001f + 1)
            __builtin_trap();
    }
    if (largest && (std::isnan(largest->x) || std::isnan(largest->y) || largest->x < 0 || largest->y < 0))
        __builtin_trap();
    return 0;
}
