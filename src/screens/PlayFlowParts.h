#pragma once
// The screens drive the game manager, the player, the level and the defense buff manager, which
// are written alongside them. Until all of those are in the tree, the screens that call them are
// compiled out (OV_SCREENS_PLAY_FLOW is 0), so that the rest of the game still links; the
// templates of those screens then fail to load with one log line each. Remove this header once
// the play flow has landed.
// OV_SCREENS_PLAY_FLOW_COMPILE_CHECK lets a build folder of its own compile (not link) that code early.
#if defined(OV_SCREENS_PLAY_FLOW_COMPILE_CHECK) || \
    (__has_include("core/Gamemanager.cpp") && __has_include("core/PlayerController.cpp") && \
     __has_include("core/LevelController.cpp") && __has_include("core/BuffManager.cpp"))
#define OV_SCREENS_PLAY_FLOW 1
#include "core/BuffManager.h"
#include "core/Gamemanager.h"
#include "core/LevelController.h"
#include "core/PlayerController.h"
#else
#define OV_SCREENS_PLAY_FLOW 0
#endif
