#pragma once
// An on/off switch: a click flips isOn; its graphic (a check mark) is shown while it is on.
#include "templates/ComponentType.h"
#include "ui/Selectable.h"
#include "ui/UIEvent.h"

namespace ov {

class Toggle : public Selectable, public IPointerClickHandler {
    OV_COMPONENT(Toggle)
public:
    bool isOn = true;
    /// Enabled exactly while the toggle is on.
    Handle<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    /// Sets the state; listeners hear of it only when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override { OnPointerClick({}); }
    void SyncVisuals() override;

protected:
    void OnCreate() override;
};

}  // namespace ov
