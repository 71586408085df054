#pragma once
// Pointer events of an object as listener lists, for game code that would rather listen than
// derive from the handler interfaces. Put it on an object with a raycast target (an image).
#include "scene/Component.h"
#include "templates/ComponentType.h"
#include "ui/PointerHandlers.h"
#include "ui/UIEvent.h"

namespace ov {

class PointerTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    OV_COMPONENT(PointerTrigger)
public:
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;
    UIEvent<> onPointerClick;

    void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
};

}  // namespace ov
