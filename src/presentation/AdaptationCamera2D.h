#pragma once
// Keeps the play area 24 world units wide: sets the orthographic size of the camera on its object
// from the design and actual aspect ratios, down to a floor of 5 on very wide screens.
#include "core/GameDefine.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "render/Camera.h"
#include "presentation/AdaptationBase.h"

class AdaptationCamera2D : public AdaptationBase {
    OV_COMPONENT(AdaptationCamera2D)
public:
    ov::Handle<ov::Camera> camera;
    /// Design width of the play area in world units.
    float width = static_cast<float>(GameDefine::HorizentalGridCount);
    /// Divisor of the size formula (32 / 9).
    float rate = 32.0f / 9.0f;

    /// The orthographic size for the manager's ratios.
    float ComputeSize(float defaultRatio, float actualRatio) const;
    void OnScreenResize() override;

protected:
    void OnCreate() override;
};
