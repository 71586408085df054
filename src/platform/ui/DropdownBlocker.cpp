#include "platform/ui/DropdownBlocker.h"

#include "platform/ui/Dropdown.h"

namespace ov {

void DropdownBlocker::OnPointerClick(const PointerEventData&) {
    if (Dropdown* d = owner.Get()) d->Hide();
}

OV_REGISTER_COMPONENT(DropdownBlocker, nullptr);

}  // namespace ov
