#pragma once
// A pressable widget. A click is a release over the button that took the press: sliding off and
// releasing elsewhere is no click. Game code listens with onClick.AddListener([this] { ... }).
#include "templates/ComponentType.h"
#include "ui/Selectable.h"
#include "ui/UIEvent.h"

namespace ov {

class Button : public Selectable, public IPointerClickHandler {
    OV_COMPONENT(Button)
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
};

}  // namespace ov
