#pragma once
// One item of an open drop-down list: a click chooses its option.
#include "scene/Component.h"
#include "templates/ComponentType.h"
#include "ui/PointerHandlers.h"

namespace ov {

class Dropdown;

class DropdownItem : public Component, public IPointerClickHandler {
    OV_COMPONENT(DropdownItem)
public:
    Handle<Dropdown> owner;
    int index = 0;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace ov
