#pragma once
// The menus call the game manager and the screen manager, which are written alongside them and
// compile only once the game manager and the play components are all in the tree (the screen
// manager waits for the same files). Until then the menu code that calls them is compiled out
// (OV_MENUS_FLOW is 0) so that the rest of the game still links; the menus' templates then fail
// to load with one log line each. Remove this header once the play flow has landed.
#if __has_include("core/Gamemanager.cpp") && __has_include("core/PlayerController.cpp") && \
    __has_include("core/LevelController.cpp") && __has_include("core/BuffManager.cpp")
#define OV_MENUS_FLOW 1
// The game manager's header uses both types complete in its inline accessors.
#include "core/BuffManager.h"
#include "core/LevelController.h"
#include "core/PlayerController.h"
#include "core/Gamemanager.h"
#include "screens/UIManager.h"
#else
#define OV_MENUS_FLOW 0
#endif
