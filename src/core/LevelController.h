#pragma once
// On the root of a level instance: counts the sections the player has passed, and performs the
// change to the next section and the finish at the door.
#include <string>

#include "scene/Component.h"
#include "scene/GameObject.h"
#include "base/Math.h"
#include "templates/ComponentType.h"

class LevelController : public ov::Component {
    OV_COMPONENT(LevelController)
public:
    /// The section the player is in, from 1; only NextSection moves it.
    int curSectionId = 1;
    /// Sections of this level; the divisor of the progress bar.
    int totalSections = 6;
    /// The door at the end of the last section, where the finish animation ends.
    ov::Handle<ov::GameObject> door;
    /// What the HUD calls the level: a made level's own name; empty for the shipped levels,
    /// which are called by their number.
    std::string title;

    /// Called by a checkpoint that is not the last: count on, move the camera and the player.
    void NextSection(ov::Vec3 addCameraPos);
    /// Called by the final checkpoint.
    void LevelFinish();
};
