/*
 * Registers the polygon collider component together with its field declarations.
 */
#include "physics/PolygonCollider2D.h"
#include "templates/TypeRegistry.h"

namespace ov {

OV_REGISTER_COMPONENT(PolygonCollider2D, &PolygonCollider2D::DeclareFields);

}  // namespace ov
