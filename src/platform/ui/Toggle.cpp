/*
 * A click or submit flips the state through SetIsOn, which updates the check mark before it tells
 * the listeners.
 */
#include "ui/Toggle.h"
#include "templates/TypeRegistry.h"

namespace ov {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    SyncVisuals();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    SyncVisuals();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::SyncVisuals() {
    Selectable::SyncVisuals();
    // Comparing first spares a SetEnabled call when nothing changed, since UISystem::LateUpdate
    // calls this on active widgets again and again.
    if (Graphic* g = graphic.Get(); g && g->Enabled() != isOn) g->SetEnabled(isOn);
}

void Toggle::OnCreate() {
    Selectable::OnCreate();
    SyncVisuals();
}

OV_REGISTER_COMPONENT(Toggle, [](TypeBuilder<Toggle>& t) {
    Selectable::DeclareFields(t);
    t.Field("isOn", &Toggle::isOn).Field("graphic", &Toggle::graphic).Field("onValueChanged", &Toggle::onValueChanged);
});

}  // namespace ov
