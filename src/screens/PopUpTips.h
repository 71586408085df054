#pragma once
// One toast: shows its text, rises 300 units over 2 s and then removes itself.
#include <string>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

class PopUpTips : public ov::Component {
    OV_COMPONENT(PopUpTips)
public:
    static constexpr float kRise = 300;
    static constexpr float kSeconds = 2;

    ov::Handle<ov::CanvasGroup> canvasGroup;
    ov::Handle<ov::Text> text;

    void ShowPopUpTips(const std::string& txt);
};
