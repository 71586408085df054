#pragma once
// Base of the components that follow the screen's aspect ratio: subscribes to the adaptation
// manager when created, unsubscribes when destroyed, and asks the manager to refresh at the
// moments its resizeType names.
#include "scene/Component.h"

class AdaptationBase : public ov::Component {
public:
    /// The concrete component's reaction to a refresh.
    virtual void OnScreenResize() = 0;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
};
