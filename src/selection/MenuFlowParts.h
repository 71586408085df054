#pragma once
// The menus call the game manager and the screen manager, which are written alongside them and
// compile only once the game manager and the play components are all in the tree (the screen
// manager waits for the same files). Until then the menu code that calls them is compiled out
// (OV_MENUS_FLOW is 0) so that the rest of the game still links; the menus then show, but their
// buttons that lead to other screens do nothing. Remove this header once the play flow has landed.
// OV_MENUS_FLOW_COMPILE_CHECK lets a build folder of its own compile (not link) that code early.
#if defined(OV_MENUS_FLOW_COMPILE_CHECK) || \
    (__has_include("core/Gamemanager.cpp") && __has_include("core/PlayerController.cpp") && \
     __has_include("core/LevelController.cpp") && __has_include("core/BuffManager.cpp"))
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
