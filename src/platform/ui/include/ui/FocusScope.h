#pragma once
// Marks a screen for keys and controllers: which widget has the focus when the screen comes up,
// which one Esc or B presses, and whether the screens beneath it are out of reach meanwhile.
// The UI system gives the focus to the topmost scope that offers a widget (docs/ui.md).
#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {

class Selectable;

class FocusScope : public Component {
    OV_COMPONENT(FocusScope)
public:
    /// Focused when the screen comes up; the first reachable widget of the scope (in drawing
    /// order) when this one is empty, hidden or not interactable.
    Handle<Selectable> defaultSelection;
    /// False for a HUD: its buttons are reached by pointer and by the cancel key only, so Space,
    /// which thrusts, never presses one.
    bool takesFocus = true;
    /// Pressed by Esc or B; empty passes the press to the scopes beneath (unless blocked).
    Handle<Selectable> cancelButton;
    /// Dialogs and full screens hold keys and focus; a HUD or an overlay lets them through.
    bool blocksBelow = true;
};

}  // namespace ov
