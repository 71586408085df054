/*
 * Exposes speed to the type registry by name; the turning itself is inline in the header.
 */
#include "presentation/Rotate.h"
#include "templates/TypeRegistry.h"

OV_REGISTER_COMPONENT(Rotate, [](ov::TypeBuilder<Rotate>& t) { t.Field("speed", &Rotate::speed); });
