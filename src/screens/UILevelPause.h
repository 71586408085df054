#pragma once
// The pause screen: holds the run (its set-up pauses the HUD's run timer) and offers home,
// settings and resume. Home and resume close it; settings open above it and leave it in place.
#include "scene/Component.h"
#include "templates/TypeRegistry.h"

class UILevelPause : public ov::Component {
    OV_COMPONENT(UILevelPause)
public:
    void OnGoHomeClick();
    void OnSettingClick();
    void OnResumeClick();

protected:
    void OnStart() override;
};
