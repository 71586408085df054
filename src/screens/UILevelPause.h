#pragma once
// The pause screen: holds the run (its set-up pauses the HUD's run timer) and offers home,
// settings, restart and resume. Home, restart and resume close it; settings open above it and
// leave it in place.
#include "scene/Component.h"
#include "templates/ComponentType.h"

class UILevelPause : public ov::Component {
    OV_COMPONENT(UILevelPause)
public:
    void OnGoHomeClick();
    void OnSettingClick();
    void OnResumeClick();
    /// Ends the run and rebuilds the level, as a retry after a crash does.
    void OnRestartClick();

protected:
    void OnStart() override;
};
