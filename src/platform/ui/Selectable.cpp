/*
 * Decides whether a widget reacts and shows its state on a target graphic. Pointer events only set
 * or clear pressed_; SyncVisuals derives the look from that flag and IsInteractable. Disabling or
 * destroying the widget takes its tint and sprite override off the graphic.
 */
#include "ui/Selectable.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"

namespace ov {

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // Only an object holding an enabled group can say no, and there are few of those: look for
    // the ancestors among them before asking any ancestor for its components.
    const ComponentList& groups = gameObject().scene().Tracked<CanvasGroup>();
    if (groups.Empty()) return true;
    auto holdsGroup = [&groups](const GameObject* o) {
        for (Component* c : groups.Items())
            if (&c->gameObject() == o) return true;
        return false;
    };
    // Goes from the widget upward. A disabled group is passed over, and the first enabled one that
    // forbids interaction decides. A group's own flag is tested before ignoreParentGroups ends the
    // walk, so that setting shields only from groups higher up.
    for (const GameObject* o = &gameObject(); o; o = o->Parent()) {
        if (!holdsGroup(o)) continue;
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    SyncVisuals();
}

// Unlike the press, this does not ask IsInteractable, so a widget disabled while held still lets
// go.
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    SyncVisuals();
}

void Selectable::SyncVisuals() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    const bool disabled = !IsInteractable();
    Image* image = dynamic_cast<Image*>(g);
    switch (transition) {
        case Transition::None:
            ClearGraphicState();
            break;
        case Transition::ColorTint:
            g->stateTint = disabled ? disabledColor : pressed_ ? pressedColor : normalColor;
            if (image) image->overrideSprite.clear();
            break;
        case Transition::SpriteSwap:
            // Each transition also resets what the other one writes, so switching between them at
            // run time leaves no old tint or sprite behind.
            g->stateTint = {1, 1, 1, 1};
            if (image) image->overrideSprite = disabled ? disabledSprite : pressed_ ? pressedSprite : std::string();
            break;
    }
}

void Selectable::ClearGraphicState() {
    if (Graphic* g = targetGraphic.Get()) {
        g->stateTint = {1, 1, 1, 1};
        if (Image* image = dynamic_cast<Image*>(g)) image->overrideSprite.clear();
    }
}

void Selectable::OnDisable() {
    pressed_ = false;
    ClearGraphicState();
}

void Selectable::OnDestroyed() { ClearGraphicState(); }

}  // namespace ov
