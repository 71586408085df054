/*
 * Registers EdgeCollider2D as a component type, with its fields declared by DeclareFields.
 */
#include "physics/EdgeCollider2D.h"
#include "templates/TypeRegistry.h"

namespace ov {

OV_REGISTER_COMPONENT(EdgeCollider2D, &EdgeCollider2D::DeclareFields);

}  // namespace ov
