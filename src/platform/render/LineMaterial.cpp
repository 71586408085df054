/*
 * Passes the material's colour to a LineDrawer as its default; a rejected pass leaves the drawer's
 * colour unchanged.
 */
#include "render/LineMaterial.h"

#include "render/LineDrawer.h"
#include "templates/TypeRegistry.h"

namespace ov {

bool LineMaterial::SetPass(int pass, LineDrawer& lines) const {
    if (pass < 0 || pass >= PassCount()) return false;
    lines.SetColor(color);
    return true;
}

OV_REGISTER_COMPONENT(LineMaterial, [](TypeBuilder<LineMaterial>& t) { t.Field("color", &LineMaterial::color); });

}  // namespace ov
