#pragma once
// A hazard of a level section, on a solid collider. A player contact ends the run, unless a
// shield is active: then the shield absorbs it and this obstacle is harmless for one second.
#include "scene/Component.h"
#include "templates/ComponentType.h"

class Obstacle : public ov::Component {
    OV_COMPONENT(Obstacle)
public:
    /// This obstacle has ended the run; it ignores everything from now on.
    bool isGameOver = false;
    /// This obstacle's defense window runs (from an absorbed contact until one second later).
    bool isDefensingBuff = false;

protected:
    void OnContactBegin(const ov::Contact& contact) override;
    void OnContactStay(const ov::Contact& contact) override;

private:
    void EndRun();
};
