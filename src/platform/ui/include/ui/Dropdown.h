#pragma once
// A choice among text options. A click opens a list with one item per option, drawn above
// everything else on the screen (its own canvas layer), with a transparent blocker behind it;
// choosing an item closes the list and, if the choice changed, fires onValueChanged(index);
// a click anywhere else closes the list without a change. The caption shows the chosen option.
// Keys reach the list too: it is a focus scope above the screen while it is open.
#include <string>
#include <vector>

#include "templates/ComponentType.h"
#include "ui/Selectable.h"
#include "ui/Text.h"
#include "ui/UIEvent.h"

namespace ov {

class Dropdown : public Selectable, public IPointerClickHandler {
    OV_COMPONENT(Dropdown)
public:
    std::vector<std::string> options;
    int value = 0;
    /// Shows options[value].
    Handle<Text> captionText;
    UIEvent<int> onValueChanged;

    // Look of the list, in canvas units.
    /// Height of one item; 0 takes the drop-down's own height.
    float itemHeight = 0;
    std::string listSprite;
    /// Room between the list's edge and its items (a framed list sprite keeps its frame clear).
    float listPadding = 0;
    Color listColor{0.12f, 0.12f, 0.16f, 0.96f};
    Color itemColor{1, 1, 1, 0};
    Color selectedItemColor{1, 1, 1, 0.22f};
    Color itemTextColor{1, 1, 1, 1};
    /// 0 takes the caption's size.
    int itemFontSize = 0;
    int listSortingOrder = 30000;

    /// Chooses an option; listeners hear of it only when the index changed. Out-of-range
    /// indices are clamped to the options.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    /// Writes the chosen option into the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const;
    /// The open list's root object, or null.
    GameObject* ListRoot() const { return list_.Get(); }

    void OnPointerClick(const PointerEventData& e) override;
    /// Enter or A opens the list with the chosen option focused; Esc or B there keeps it.
    void OnSubmit() override;
    /// Called by an item of the open list.
    void ChooseItem(int index);

protected:
    void OnStart() override;
    void OnDisable() override;
    void OnDestroyed() override;

private:
    int ClampIndex(int index) const;

    Handle<GameObject> list_;
    Handle<GameObject> blocker_;
};

}  // namespace ov
