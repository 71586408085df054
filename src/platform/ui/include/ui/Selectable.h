#pragma once
// Base of the widgets a player presses (button, toggle, slider, drop-down): whether it reacts,
// and how its target graphic shows the normal, pressed and disabled states (a tint of its colour,
// or other sprites). A widget is interactable only when its own flag and every canvas group above
// it allow it.
#include <string>

#include "scene/Component.h"
#include "templates/TypeRegistry.h"
#include "ui/Graphic.h"
#include "ui/PointerHandlers.h"

namespace ov {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    /// The graphic that shows the state; the graphic on the same object when not given.
    Handle<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// SpriteSwap: sprites of the pressed and disabled states (the image's own sprite is normal).
    std::string pressedSprite;
    std::string disabledSprite;

    /// Enabled, interactable, and not under a canvas group that forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    /// Brings the graphics in line with the state; the UI system calls it every frame.
    virtual void SyncVisuals();
    /// Enter, Space or A on the focused widget: what a click would do. Widgets that take no
    /// press from keys do nothing.
    virtual void OnSubmit() {}

    /// Registers the fields above for a widget type T.
    template <class T>
    static void DeclareFields(TypeBuilder<T>& t) {
        t.template Field<bool>("interactable", &T::interactable)
            .template Enum<Transition>("transition", &T::transition,
                                       {{"None", Transition::None},
                                        {"ColorTint", Transition::ColorTint},
                                        {"SpriteSwap", Transition::SpriteSwap}})
            .template Field<Handle<Graphic>>("targetGraphic", &T::targetGraphic)
            .template Field<Color>("normalColor", &T::normalColor)
            .template Field<Color>("pressedColor", &T::pressedColor)
            .template Field<Color>("disabledColor", &T::disabledColor)
            .template Field<std::string>("pressedSprite", &T::pressedSprite)
            .template Field<std::string>("disabledSprite", &T::disabledSprite);
    }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroyed() override;

    bool pressed_ = false;

private:
    void ClearGraphicState();
};

}  // namespace ov
