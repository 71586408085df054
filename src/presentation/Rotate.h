#pragma once
// Spins its object about its own z axis by a fixed number of degrees every frame. A decoration
// of a screen can rest: `restAfter` seconds after its start or the last input it stops where it
// is (a screen left alone then costs no frames), and the next input sets it turning again.
#include "scene/Component.h"
#include "templates/ComponentType.h"

class Rotate : public ov::Component {
    OV_COMPONENT(Rotate)
public:
    float speed = 3;
    /// Seconds of game time without input after which it stops; 0: it never does.
    float restAfter = 0;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    double lastInput_ = 0;
};
