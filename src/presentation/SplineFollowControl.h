#pragma once
// Lets the spline follower on the same object move only while a run is in progress and not
// paused.
#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {
class SplineFollower;
}

class SplineFollowControl : public ov::Component {
    OV_COMPONENT(SplineFollowControl)
public:
    ov::Handle<ov::SplineFollower> splineFollower;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};
