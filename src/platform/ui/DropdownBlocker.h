#pragma once
// The screen-wide transparent layer behind an open drop-down list: a click on it closes the list.
#include "scene/Component.h"
#include "templates/ComponentType.h"
#include "ui/PointerHandlers.h"

namespace ov {

class Dropdown;

class DropdownBlocker : public Component, public IPointerClickHandler {
    OV_COMPONENT(DropdownBlocker)
public:
    Handle<Dropdown> owner;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace ov
