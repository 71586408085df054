#include "ui/DropdownItem.h"

#include "engine/Engine.h"
#include "ui/Dropdown.h"
#include "templates/TypeRegistry.h"
#include "ui/UISystem.h"

namespace ov {

void DropdownItem::OnPointerClick(const PointerEventData&) {
    if (Dropdown* d = owner.Get()) d->ChooseItem(index);
}

void DropdownItem::OnSubmit() {
    Dropdown* d = owner.Get();
    if (!d) return;
    d->ChooseItem(index);
    // The list is on its way out: the focus goes back where the keys opened it.
    if (UISystem* ui = Engine::Get().Find<UISystem>()) ui->Select(d);
}

OV_REGISTER_COMPONENT(DropdownItem, [](TypeBuilder<DropdownItem>& t) { t.Field("index", &DropdownItem::index); });

}  // namespace ov
