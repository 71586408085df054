#pragma once
// One item of an open drop-down list: a click, or Enter or A on the focused item, chooses its
// option. The open list is a focus scope of its own, so keys move among its items.
#include "templates/ComponentType.h"
#include "ui/PointerHandlers.h"
#include "ui/Selectable.h"

namespace ov {

class Dropdown;

class DropdownItem : public Selectable, public IPointerClickHandler {
    OV_COMPONENT(DropdownItem)
public:
    Handle<Dropdown> owner;
    int index = 0;

    void OnPointerClick(const PointerEventData& e) override;
    /// Chooses the option and gives the focus back to the drop-down.
    void OnSubmit() override;
};

}  // namespace ov
