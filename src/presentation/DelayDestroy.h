#pragma once
// Removes its object some time after being asked to.
#include "scene/Component.h"
#include "templates/ComponentType.h"

class DelayDestroy : public ov::Component {
    OV_COMPONENT(DelayDestroy)
public:
    void DestroyMyselfByTime(float delayTime);
};
