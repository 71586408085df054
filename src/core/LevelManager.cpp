/*
 * Registers the marker component with no fields or methods described.
 */
#include "core/LevelManager.h"
#include "templates/TypeRegistry.h"

OV_REGISTER_COMPONENT(LevelManager, nullptr);
