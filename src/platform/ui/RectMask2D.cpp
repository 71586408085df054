/*
 * Registers the mask component with no field declarations.
 */
#include "ui/RectMask2D.h"
#include "templates/TypeRegistry.h"

namespace ov {

OV_REGISTER_COMPONENT(RectMask2D, nullptr);

}  // namespace ov
