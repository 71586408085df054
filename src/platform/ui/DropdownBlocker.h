#pragma once
// The screen-wide transparent layer behind an open drop-down list: a click on it closes the list.
#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/PointerHandlers.h"

namespace ov {

class Dropdown;

class DropdownBlocker : public Component, public IPointerClickHandler {
    OV_COMPONENT(DropdownBlocker)
public:
    Handle<Dropdown> owner;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace ov
