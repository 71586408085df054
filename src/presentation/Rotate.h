#pragma once
// Spins its object about its own z axis by a fixed number of degrees every frame.
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "templates/ComponentType.h"
#include "engine/RunningEngine.h"

class Rotate : public ov::Component {
    OV_COMPONENT(Rotate)
public:
    float speed = 3;

protected:
    void OnUpdate() override {
        if (speed == 0) return;
        gameObject().SetLocalRotation(gameObject().localEulerAngles().z + speed);
        ov::RunningEngine::KeepFramesComing();
    }
};
