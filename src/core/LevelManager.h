#pragma once
// Marks the object that holds a level's sections; it has no fields and does nothing.
#include "scene/Component.h"
#include "templates/ComponentType.h"

class LevelManager : public ov::Component {
    OV_COMPONENT(LevelManager)
};
