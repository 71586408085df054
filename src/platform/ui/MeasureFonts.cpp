/*
 * Creates one font set at the first call and shares it.
 */
#include "ui/MeasureFonts.h"

#include "text/FontSet.h"

namespace ov {

FontSet& MeasureFonts() {
    static FontSet fonts;
    return fonts;
}

}  // namespace ov
