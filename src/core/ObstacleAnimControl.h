#pragma once
// Lets an obstacle's animation run only while a run is in progress and not paused; it stands
// still before the tap to start, while paused, after game over and at the finish, and continues
// from where it stopped.
#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {
class Animator;
}

class ObstacleAnimControl : public ov::Component {
    OV_COMPONENT(ObstacleAnimControl)
public:
    ov::Handle<ov::Animator> animator;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};
