/*
 * Builds the drop-down's list as scene objects when it opens and destroys them when it closes.
 * Show puts two siblings under the root canvas: a transparent blocker, and one sorting step above
 * it the list with an item for each option. Items refer back to the drop-down and call ChooseItem,
 * which hides the list and then goes through SetValue, where a change updates the caption and
 * fires onValueChanged. IsExpanded reads the handle of the list, and Hide clears it together with
 * the blocker's.
 */
#include "ui/Dropdown.h"

#include <algorithm>

#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/DropdownBlocker.h"
#include "ui/DropdownItem.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/UILayout.h"
#include "templates/TypeRegistry.h"

namespace ov {

// With three options, 7 becomes 2 and -1 becomes 0. The empty case must return first: the upper
// bound would be -1, and std::clamp is undefined when it lies below the lower one. The 0 it gives
// is then no valid option, which RefreshShownValue checks for itself.
int Dropdown::ClampIndex(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    index = ClampIndex(index);
    // Choosing the current option again fires no event, but the caption is still rewritten, since
    // the text at that index may have changed.
    if (index == value) {
        RefreshShownValue();
        return;
    }
    value = index;
    // The caption is written before the event, so handlers see the new value and the new text
    // together.
    RefreshShownValue();
    onValueChanged.Invoke(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = ClampIndex(index);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Goes back to 0 without onValueChanged; with no options left the caption becomes blank.
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) {
        // The value is also a template field, so it can arrive here without ClampIndex. An index
        // outside the options shows an empty caption.
        const bool valid = value >= 0 && value < static_cast<int>(options.size());
        caption->text = valid ? options[static_cast<size_t>(value)] : std::string();
    }
}

bool Dropdown::IsExpanded() const {
    const GameObject* l = list_.Get();
    // A list already marked for destruction counts as closed, even while its handle still
    // resolves.
    return l && !l->IsDestroying();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    // OnSubmit calls this without checking that the control is interactable, so the check is
    // needed here too.
    if (IsExpanded() || !IsInteractable()) return;
    UINodeState s;
    if (!UILayout::StateOf(gameObject(), s) || !s.rootCanvas) {
        Log::Info("Dropdown \"" + gameObject().Path() + "\" is not under a canvas; its list cannot open");
        return;
    }
    GameObject& canvasObject = s.rootCanvas->gameObject();
    const UINodeState root = UILayout::RootState(*s.rootCanvas);
    const float canvasH = root.geometry.local.h;
    const Rect own = s.geometry.CanvasRect();
    const int n = static_cast<int>(options.size());
    float ih = itemHeight > 0 ? itemHeight : own.h;
    if (ih <= 0) ih = 40;

    // Below the drop-down when the list fits there, else above, else on the roomier side with
    // the items squeezed to fit.
    const float below = own.y, above = canvasH - (own.y + own.h);
    // Items are 2 * pad narrower than the list; the cap at a quarter of the width leaves them at
    // least half of it.
    const float pad = std::clamp(listPadding, 0.0f, own.w / 4);
    bool downwards = true;
    // Canvas y grows upwards. Five items of 40 with a pad of 10 need 220: with 100 below and 460
    // above, the list opens upwards at full size. With 100 below and only 160 above, it still
    // opens upwards, but each item shrinks to (160 - 20) / 5 = 28, which makes the list exactly
    // 160 high.
    if (n * ih + 2 * pad > below) {
        if (n * ih + 2 * pad <= above) {
            downwards = false;
        } else {
            downwards = below >= above;
            if (n > 0) ih = std::max(0.0f, std::max(below, above) - 2 * pad) / static_cast<float>(n);
        }
    }
    const float listH = ih * static_cast<float>(n) + 2 * pad;
    Scene& scene = gameObject().scene();

    GameObject* blocker = scene.CreateObject("Blocker", &canvasObject);
    blocker->AddComponent<RectTransform>()->Stretch();
    Canvas* blockerLayer = blocker->AddComponent<Canvas>();
    blockerLayer->overrideSorting = true;
    // One step under the list, so the blocker covers the rest of the canvas but not the items.
    blockerLayer->sortingOrder = listSortingOrder - 1;
    blocker->AddComponent<Image>()->color = {0, 0, 0, 0};
    blocker->AddComponent<DropdownBlocker>()->owner = this;
    blocker_ = blocker;

    GameObject* list = scene.CreateObject("Dropdown List", &canvasObject);
    RectTransform* lr = list->AddComponent<RectTransform>();
    lr->anchorMin = lr->anchorMax = {0, 0};
    // The pivot is the list edge that touches the drop-down: its top edge at own.y when opening
    // down, its bottom edge at own.y + own.h when opening up.
    lr->pivot = downwards ? Vec2{0, 1} : Vec2{0, 0};
    lr->anchoredPosition = downwards ? Vec2{own.x, own.y} : Vec2{own.x, own.y + own.h};
    lr->sizeDelta = {own.w, listH};
    Canvas* listLayer = list->AddComponent<Canvas>();
    listLayer->overrideSorting = true;
    listLayer->sortingOrder = listSortingOrder;
    FocusScope* keys = list->AddComponent<FocusScope>();
    Image* bg = list->AddComponent<Image>();
    bg->sprite = listSprite;
    bg->type = listSprite.empty() ? Image::Type::Simple : Image::Type::Sliced;
    bg->color = listColor;
    list_ = list;

    const Text* caption = captionText.Get();
    for (int i = 0; i < n; ++i) {
        const std::string& option = options[static_cast<size_t>(i)];
        GameObject* item = scene.CreateObject("Item " + std::to_string(i) + ": " + option, list);
        RectTransform* ir = item->AddComponent<RectTransform>();
        ir->anchorMin = {0, 1};
        ir->anchorMax = {1, 1};
        ir->pivot = {0.5f, 1};
        // The anchors span the list's width, so the x of sizeDelta is a difference from that width
        // and leaves one pad on each side.
        ir->sizeDelta = {-2 * pad, ih};
        // Measured down from the list's top edge: with a pad of 10 and items of 40, item 2 starts
        // at -90.
        ir->anchoredPosition = {0, -pad - ih * static_cast<float>(i)};
        item->AddComponent<Image>()->color = i == value ? selectedItemColor : itemColor;
        DropdownItem* di = item->AddComponent<DropdownItem>();
        di->owner = this;
        di->index = i;
        di->transition = Selectable::Transition::None;
        // Both point to the item of the current value. Choosing it closes the list, and SetValue
        // finds no change, so no event fires.
        if (i == value) keys->defaultSelection = keys->cancelButton = di;

        GameObject* label = scene.CreateObject("Item Label", item);
        RectTransform* tr = label->AddComponent<RectTransform>();
        tr->Stretch();
        tr->sizeDelta = {-20, 0};
        Text* t = label->AddComponent<Text>();
        t->text = option;
        t->color = itemTextColor;
        t->fontSize = itemFontSize > 0 ? itemFontSize : caption ? caption->fontSize : 28;
        // Caps the text at 80% of the item height, so squeezed items stay readable within their
        // row: a height of 28 allows 22. The floor of 1 covers items squeezed to nothing.
        t->fontSize = std::min(t->fontSize, std::max(1, static_cast<int>(ih * 0.8f)));
        t->alignment = caption ? caption->alignment : TextAlign::MiddleLeft;
        t->overflow = TextOverflow::Ellipsis;
        if (caption) t->language = caption->language;
    }
}

void Dropdown::OnSubmit() {
    if (!IsExpanded()) Show();
}

// Does nothing when no list is open, so callers need not check. Resetting the handles makes
// IsExpanded false at once, whenever the objects really go.
void Dropdown::Hide() {
    Scene& scene = gameObject().scene();
    if (GameObject* l = list_.Get()) scene.Destroy(l);
    if (GameObject* b = blocker_.Get()) scene.Destroy(b);
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::ChooseItem(int index) {
    // Hides first, so a handler of onValueChanged finds the list closed.
    Hide();
    SetValue(index);
}

void Dropdown::OnStart() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker sit under the root canvas, not under this object, so disabling or
    // destroying the drop-down would leave them on screen without this call.
    Hide();
}

void Dropdown::OnDestroyed() {
    Selectable::OnDestroyed();
    Hide();
}

OV_REGISTER_COMPONENT(Dropdown, [](TypeBuilder<Dropdown>& t) {
    Selectable::DeclareFields(t);
    t.Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("captionText", &Dropdown::captionText)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("listSprite", &Dropdown::listSprite)
        .Field("listPadding", &Dropdown::listPadding)
        .Field("listColor", &Dropdown::listColor)
        .Field("itemColor", &Dropdown::itemColor)
        .Field("selectedItemColor", &Dropdown::selectedItemColor)
        .Field("itemTextColor", &Dropdown::itemTextColor)
        .Field("itemFontSize", &Dropdown::itemFontSize)
        .Field("listSortingOrder", &Dropdown::listSortingOrder);
});

}  // namespace ov
