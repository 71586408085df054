#pragma once
// The network error notice: shown when the consent check cannot reach its service; its one
// button quits. Nothing closes it.
#include "scene/Component.h"
#include "templates/ComponentType.h"

class UINetError : public ov::Component {
    OV_COMPONENT(UINetError)
public:
    void OnKickOff();
};
