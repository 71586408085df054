/*
 * Sends pointer clicks and submits to the same onClick event, and drops both while the button is
 * not interactable.
 */
#include "ui/Button.h"
#include "templates/TypeRegistry.h"

namespace ov {

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnSubmit() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

OV_REGISTER_COMPONENT(Button, [](TypeBuilder<Button>& t) {
    Selectable::DeclareFields(t);
    t.Field("onClick", &Button::onClick);
});

}  // namespace ov
