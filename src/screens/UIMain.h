#pragma once
// The home screen: the play button leads to chapter selection, the settings button opens the
// settings above it, "Create" opens the list of made levels.
#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/Button.h"
#include "ui/Text.h"

class UIMain : public ov::Component {
    OV_COMPONENT(UIMain)
public:
    ov::Handle<ov::Button> PlayBtn;
    /// The caption naming the current language (kept by its own localized text).
    ov::Handle<ov::Text> lblLanguage;

    void OnPlayBtnClick();
    void OnSettingClcik();
    void OnCreateClick();

protected:
    void OnStart() override;
};
