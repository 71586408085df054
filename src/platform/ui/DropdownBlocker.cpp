/*
 * Passes a click on the layer behind the list to the owning drop-down's Hide.
 */
#include "ui/DropdownBlocker.h"

#include "ui/Dropdown.h"
#include "templates/TypeRegistry.h"

namespace ov {

void DropdownBlocker::OnPointerClick(const PointerEventData&) {
    if (Dropdown* d = owner.Get()) d->Hide();
}

OV_REGISTER_COMPONENT(DropdownBlocker, nullptr);

}  // namespace ov
