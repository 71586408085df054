#include "core/LevelManager.h"

OV_REGISTER_COMPONENT(LevelManager, nullptr);
