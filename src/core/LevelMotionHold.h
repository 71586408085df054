#pragma once
// Holds the level's own motion still while a screen stands over the run (pause, game over, level
// complete): the turning saws, portals and checkpoints and the looping decoration stop where they
// are and go on from there when the screen closes. Obstacle animations already stand still then
// (ObstacleAnimControl), so nothing the player can touch changes; what this saves is a screen
// that would otherwise be redrawn at the full frame rate behind its panel for as long as it is up.
#include <vector>

#include "scene/Component.h"
#include "scene/Object.h"

namespace ov {
class GameObject;
}

class LevelMotionHold {
public:
    /// Stops every enabled Rotate and free-running Animator under ROOTS (null ones are skipped).
    void Hold(std::initializer_list<ov::GameObject*> roots);
    /// Lets what Hold stopped go on (what was destroyed meanwhile is skipped).
    void Release();
    bool Holding() const { return holding_; }

private:
    std::vector<ov::Handle<ov::Component>> held_;
    bool holding_ = false;
};
