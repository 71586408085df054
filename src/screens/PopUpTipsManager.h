#pragma once
// Creates the rising toasts on request, at most one every 0.39 s of game time: a request while
// the gate is closed is dropped, never queued.
#include <memory>
#include <string>

#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {
class Template;
}

class PopUpTipsManager : public ov::Component {
    OV_COMPONENT(PopUpTipsManager)
public:
    /// Seconds the gate stays closed after a toast.
    static constexpr float kThrottleSeconds = 0.39f;

    bool canShow = true;
    /// Parent of the toasts (a full-screen rectangle on a canvas above the screens).
    ov::Handle<ov::GameObject> PopUpTipsRoot;
    /// Resource path of the toast template; its root carries a PopUpTips.
    std::string PopUpTipsTemplate;

    void ShowPopUpTips(const std::string& txt);
    void CreateTips(const std::string& txt);
};
