#pragma once
// Removes its object some time after being asked to.
#include "platform/Component.h"
#include "platform/TypeRegistry.h"

class DelayDestroy : public ov::Component {
    OV_COMPONENT(DelayDestroy)
public:
    void DestroyMyselfByTime(float delayTime);
};
