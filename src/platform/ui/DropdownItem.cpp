/*
 * Passes a click to the owning drop-down together with the index of the item's option.
 */
#include "ui/DropdownItem.h"

#include "ui/Dropdown.h"
#include "templates/TypeRegistry.h"

namespace ov {

void DropdownItem::OnPointerClick(const PointerEventData&) {
    if (Dropdown* d = owner.Get()) d->ChooseItem(index);
}

OV_REGISTER_COMPONENT(DropdownItem, [](TypeBuilder<DropdownItem>& t) { t.Field("index", &DropdownItem::index); });

}  // namespace ov
