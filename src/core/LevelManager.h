#pragma once
// Marks the object that holds a level's sections; it has no fields and does nothing.
#include "platform/Component.h"
#include "platform/TypeRegistry.h"

class LevelManager : public ov::Component {
    OV_COMPONENT(LevelManager)
};
