/*
 * Builds a consent dialog's canvas from its elements and reports the player's answer back to it.
 * Create lays texts and toggle rows into a scrolling column, puts the buttons beneath it, and ends
 * with Restack, which measures the column and sets the thumb. A toggle change goes through
 * OnToggle, which redraws its row, restacks and tells the dialog. PressButton and Dismiss share
 * answered_, so one answer at most leaves the view, and both close it before reporting. Scene
 * objects are held through handles that are checked before use, since they can be destroyed first.
 */
#include "services/ConsentDialogView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "services/ConsentDialog.h"
#include "services/MobileServices.h"
#include "services/ServiceUI.h"
#include "ui/Button.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/RectMask2D.h"
#include "ui/RectTransform.h"
#include "ui/RichText.h"
#include "ui/ScrollArea.h"
#include "ui/Text.h"
#include "ui/Toggle.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {

constexpr Vec2 kPanelSize{1000, 660};
// Shared by the viewport, the scroll track and the thumb arithmetic in UpdateThumb, so the three
// stay in step.
constexpr float kViewportHeight = 440;
constexpr float kGap = 18;
constexpr int kBodySize = 24;
constexpr float kSwitchWidth = 96;

// A child stretched across the content's width, its top at the content's top.
GameObject* ColumnItem(Scene& scene, const std::string& name, GameObject* parent) {
    GameObject* o = scene.CreateObject(name, parent);
    RectTransform* r = o->AddComponent<RectTransform>();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {0, 40};
    return o;
}

// The link handler keeps a plain pointer to the services, so they must outlive the text.
RichText* AddRichText(GameObject* o, const std::string& markup, MobileServices& services) {
    RichText* text = o->AddComponent<RichText>();
    text->markup = markup;
    text->fontSize = kBodySize;
    text->color = ServiceUI::kInk;
    MobileServices* svc = &services;
    text->onLinkClicked.AddListener([svc](const std::string& href) { svc->OpenURL(href); });
    return text;
}

}  // namespace

// The view keeps a plain pointer to the dialog, which must stay alive until the view closes or is
// destroyed.
ConsentDialogView* ConsentDialogView::Create(Scene& scene, ConsentDialog& dialog, MobileServices& services) {
    GameObject* root = ServiceUI::MakeCanvas(scene, "ConsentDialog", kSortingOrder);
    ConsentDialogView* view = root->AddComponent<ConsentDialogView>();
    view->dialog_ = &dialog;
    ServiceUI::AddImage(ServiceUI::MakeFill(scene, "Dim", root), "", ServiceUI::kNightDim, false, true);

    GameObject* panel = ServiceUI::MakeRect(scene, "Panel", root, {0, 0}, kPanelSize);
    ServiceUI::AddImage(panel, "Sprites/UI/panel", ServiceUI::kWhite, true, true);
    Text* title = ServiceUI::AddText(ServiceUI::MakeRect(scene, "Title", panel, {0, 282}, {820, 56}), dialog.title, 40,
                                     ServiceUI::kInk, true);
    title->overflow = TextOverflow::BestFit;
    title->bestFitMaxSize = 40;
    title->bestFitMinSize = 24;

    // Keys and the pad: the focus starts on the first button (Accept), and Esc or B close a
    // dialog that may be dismissed.
    FocusScope* scope = root->AddComponent<FocusScope>();
    if (dialog.Dismissible()) {
        Button* close = ServiceUI::MakeButton(scene, "CloseBtn", panel, {460, 290}, {72, 72},
                                              "Sprites/UI/button_round_danger", "", 28, false);
        ServiceUI::AddImage(ServiceUI::MakeRect(scene, "Icon", &close->gameObject(), {0, 2}, {36, 36}),
                            "Sprites/UI/icon_close");
        close->onClick.AddListener([view] { view->Dismiss(); });
        scope->cancelButton = close;
    }

    GameObject* viewport = ServiceUI::MakeRect(scene, "Viewport", panel, {-10, 14}, {kColumnWidth, kViewportHeight});
    ServiceUI::AddImage(viewport, "", Color{1, 1, 1, 0}, false, true);
    viewport->AddComponent<RectMask2D>();
    ScrollArea* scroll = viewport->AddComponent<ScrollArea>();
    GameObject* content = ColumnItem(scene, "Content", viewport);
    scroll->content = content->GetComponent<RectTransform>();
    view->scroll_ = scroll;
    view->content_ = content;

    GameObject* track = ServiceUI::MakeRect(scene, "ScrollTrack", panel, {kColumnWidth / 2 + 8, 14}, {8, kViewportHeight});
    ServiceUI::AddImage(track, "", Color{0x2A / 255.f, 0x23 / 255.f, 0x50 / 255.f, 0.12f});
    GameObject* thumb = scene.CreateObject("Thumb", track);
    RectTransform* tr = thumb->AddComponent<RectTransform>();
    // Anchored and pivoted at the top of the track, so UpdateThumb moves the thumb down with a
    // negative y.
    tr->anchorMin = {0, 1};
    tr->anchorMax = {1, 1};
    tr->pivot = {0.5f, 1};
    ServiceUI::AddImage(thumb, "", Color{0x2A / 255.f, 0x23 / 255.f, 0x50 / 255.f, 0.55f});
    view->scrollThumb_ = thumb;

    GameObject* buttons = ServiceUI::MakeRect(scene, "Buttons", panel, {0, -262}, {kColumnWidth, 96});
    // Buttons are only collected during the walk: centring their row needs to know how many there
    // are. They stay out of column_, so they don't scroll.
    std::vector<const ConsentDialog::Button*> buttonDefs;
    int textIndex = 0;
    for (const ConsentDialog::Element& e : dialog.Elements()) {
        switch (e.kind) {
            case ConsentDialog::Element::Kind::Text: {
                GameObject* item = ColumnItem(scene, "Text" + std::to_string(textIndex++), content);
                AddRichText(item, e.text, services);
                view->column_.push_back(item);
                break;
            }
            case ConsentDialog::Element::Kind::Toggle: {
                const ConsentDialog::Toggle& toggleDef = e.toggle;
                GameObject* row = ColumnItem(scene, toggleDef.id, content);
                GameObject* name = ColumnItem(scene, "Title", row);
                // The title spans the row less the switch and a gap of 24: 96 + 24 = 120 narrower.
                // A centred pivot would leave 60 free on both sides, so the shift of -60 moves all
                // of the free space to the right, under the switch.
                name->GetComponent<RectTransform>()->sizeDelta = {-(kSwitchWidth + 24), 44};
                name->GetComponent<RectTransform>()->anchoredPosition = {-(kSwitchWidth + 24) / 2, 0};
                Text* label = ServiceUI::AddText(name, toggleDef.title, 30, ServiceUI::kInk, true);
                label->alignment = TextAlign::MiddleLeft;

                GameObject* sw = scene.CreateObject("Switch", row);
                RectTransform* sr = sw->AddComponent<RectTransform>();
                sr->anchorMin = sr->anchorMax = {1, 1};
                sr->pivot = {1, 1};
                sr->sizeDelta = {kSwitchWidth, 48};
                Image* backdrop = ServiceUI::AddImage(sw, toggleDef.isOn ? "Sprites/UI/toggle_on" : "Sprites/UI/toggle_off",
                                                      ServiceUI::kWhite, false, true);
                // The knob's centre sits 24 to either side of the middle: half its width reaches
                // 24 + 20 = 44 of the switch's 48, leaving a margin of 4. OnToggle uses the same
                // offsets.
                GameObject* knob = ServiceUI::MakeRect(scene, "Knob", sw, {toggleDef.isOn ? 24.f : -24.f, 0}, {40, 40});
                ServiceUI::AddImage(knob, "Sprites/UI/toggle_knob");
                Toggle* toggle = sw->AddComponent<Toggle>();
                toggle->SetIsOnWithoutNotify(toggleDef.isOn);
                toggle->interactable = toggleDef.interactable;
                // A locked switch is drawn fainter, but its value still goes into the results of
                // PressButton.
                if (!toggleDef.interactable) backdrop->color = Color{1, 1, 1, 0.55f};

                // Restack and Texts find this child by its name. Its offset of 52 clears the 48
                // high switch and must match the 52 that Restack adds to the row's height.
                GameObject* desc = ColumnItem(scene, "Description", row);
                desc->GetComponent<RectTransform>()->anchoredPosition = {0, -52};
                // The off text shows only if the description follows the switch; otherwise the on
                // text stays in both states.
                RichText* description = AddRichText(
                    desc, toggleDef.toggleDescription && !toggleDef.isOn ? toggleDef.offDescription : toggleDef.onDescription, services);

                view->toggles_.push_back(ToggleRow{toggleDef.id, row, toggle, description, knob, toggleDef.onDescription,
                                                   toggleDef.offDescription, toggleDef.toggleDescription});
                const std::string id = toggleDef.id;
                toggle->onValueChanged.AddListener([view, id](bool on) { view->OnToggle(id, on); });
                view->column_.push_back(row);
                break;
            }
            case ConsentDialog::Element::Kind::Button: buttonDefs.push_back(&e.button); break;
        }
    }
    const float buttonWidth = 300, spacing = 24;
    // Centre of the first button, so that the row is centred on 0. Two buttons take 2 * 300 + 24 =
    // 624, so x starts at -312 + 150 = -162 and the second lands at 162. The size check keeps the
    // unsigned count from wrapping below zero when there are no buttons.
    float x = -(buttonDefs.size() * buttonWidth + (buttonDefs.size() > 0 ? buttonDefs.size() - 1 : 0) * spacing) / 2 +
              buttonWidth / 2;
    for (const ConsentDialog::Button* buttonDef : buttonDefs) {
        Button* b = ServiceUI::MakeButton(scene, buttonDef->id, buttons, {x, 0}, {buttonWidth, 88},
                                          "Sprites/UI/button_plain", buttonDef->title, 34);
        // The plain face is white, so the body colour the dialog asks for is drawn as given (a
        // tint of a coloured face could only darken it).
        b->gameObject().GetComponent<Image>()->color = buttonDef->bodyColor;
        if (GameObject* l = b->gameObject().FindChild("Label")) l->GetComponent<Text>()->color = buttonDef->titleColor;
        b->interactable = buttonDef->interactable;
        const std::string id = buttonDef->id;
        b->onClick.AddListener([view, id] { view->PressButton(id); });
        if (!scope->defaultSelection) scope->defaultSelection = b;
        x += buttonWidth + spacing;
    }
    view->Restack();
    return view;
}

// Stacks the column from the top down, with y as the depth used so far. Items of 100 and 60 get
// tops at 0 and -118. It must run again whenever a text changes, since heights come from the
// wrapped text; a destroyed item takes no space.
void ConsentDialogView::Restack() {
    float y = 0;
    for (const Handle<GameObject>& h : column_) {
        GameObject* item = h.Get();
        if (!item) continue;
        RectTransform* r = item->GetComponent<RectTransform>();
        float height = 0;
        if (RichText* text = item->GetComponent<RichText>()) {
            height = text->PreferredHeight(kColumnWidth);
        } else if (GameObject* desc = item->FindChild("Description")) {
            RichText* text = desc->GetComponent<RichText>();
            const float descHeight = text ? text->PreferredHeight(kColumnWidth) : 0;
            desc->GetComponent<RectTransform>()->sizeDelta.y = descHeight;
            height = 52 + descHeight;
        }
        r->sizeDelta.y = height;
        r->anchoredPosition.y = -y;
        y += height + kGap;
    }
    // The gap after the last item is taken off: 100 + 18 + 60 + 18 - 18 = 178. An empty column
    // would give -18, so the height stops at 0.
    if (RectTransform* c = content_.Get() ? content_->GetComponent<RectTransform>() : nullptr)
        c->sizeDelta.y = std::max(0.0f, y - kGap);
    // Applies the current offset again, now against the new content height; the thumb is then
    // placed from the result.
    if (ScrollArea* s = scroll_.Get()) s->ScrollTo(s->offset);
    UpdateThumb();
}

// Sizes the thumb by the share of the content in view and hides it when everything fits. Content
// of 880 gives a share of 0.5 and a thumb of 220; at half the maximum offset it sits at -0.5 * 440
// * 0.5 = -110, and at the full offset its foot meets the end of the track.
void ConsentDialogView::UpdateThumb() {
    if (GameObject* thumb = scrollThumb_.Get()) {
        const float contentH = content_.Get() ? content_->GetComponent<RectTransform>()->sizeDelta.y : 0;
        thumb->SetActive(contentH > kViewportHeight);
        RectTransform* tr = thumb->GetComponent<RectTransform>();
        const float share = contentH > 0 ? std::min(1.0f, kViewportHeight / contentH) : 1;
        tr->sizeDelta = {0, kViewportHeight * share};
        const ScrollArea* s = scroll_.Get();
        const float max = s ? s->MaxOffset() : 0;
        tr->anchoredPosition = {0, max > 0 ? -(s->offset / max) * kViewportHeight * (1 - share) : 0};
    }
}

ScrollArea* ConsentDialogView::Scroll() const { return scroll_.Get(); }

// Gives the first row with this id, or null if there is none or its toggle is gone.
Toggle* ConsentDialogView::ToggleOf(const std::string& id) const {
    for (const ToggleRow& t : toggles_)
        if (t.id == id) return t.toggle.Get();
    return nullptr;
}

RichText* ConsentDialogView::DescriptionOf(const std::string& id) const {
    for (const ToggleRow& t : toggles_)
        if (t.id == id) return t.description.Get();
    return nullptr;
}

// Body texts and toggle descriptions in column order; toggle titles are plain Text and are left
// out.
std::vector<RichText*> ConsentDialogView::Texts() const {
    std::vector<RichText*> out;
    for (const Handle<GameObject>& h : column_) {
        GameObject* item = h.Get();
        if (!item) continue;
        if (RichText* t = item->GetComponent<RichText>()) out.push_back(t);
        if (GameObject* d = item->FindChild("Description"))
            if (RichText* t = d->GetComponent<RichText>()) out.push_back(t);
    }
    return out;
}

void ConsentDialogView::OnToggle(const std::string& id, bool isOn) {
    for (ToggleRow& t : toggles_) {
        if (t.id != id) continue;
        if (Toggle* toggle = t.toggle.Get())
            if (Image* backdrop = toggle->gameObject().GetComponent<Image>())
                backdrop->sprite = isOn ? "Sprites/UI/toggle_on" : "Sprites/UI/toggle_off";
        if (GameObject* knob = t.knob.Get()) knob->GetComponent<RectTransform>()->anchoredPosition.x = isOn ? 24.f : -24.f;
        if (t.follows)
            if (RichText* d = t.description.Get()) d->markup = isOn ? t.onDescription : t.offDescription;
    }
    // The new description may wrap to another height, so the rows below have to move.
    Restack();
    if (dialog_) dialog_->ReportToggle(id, isOn);
}

void ConsentDialogView::PressButton(const std::string& id) {
    if (answered_) return;
    answered_ = true;
    ConsentDialog::Results results;
    results.buttonId = id;
    // The switches are read before Close, which destroys the objects that hold them.
    for (const ToggleRow& t : toggles_)
        if (const Toggle* toggle = t.toggle.Get()) results.toggleValues[t.id] = toggle->isOn;
    // Close clears dialog_, so a local copy carries the report. From here on nothing of the view
    // is used.
    ConsentDialog* dialog = dialog_;
    Close();
    if (dialog) dialog->ReportCompleted(results);
}

void ConsentDialogView::Dismiss() {
    // Checked here too, so a call that doesn't come from the close button can't dismiss a dialog
    // that demands an answer.
    if (answered_ || !dialog_ || !dialog_->Dismissible()) return;
    answered_ = true;
    ConsentDialog* dialog = dialog_;
    Close();
    dialog->ReportDismissed();
}

void ConsentDialogView::Close() {
    // Cleared before the destruction, so that OnDestroyed doesn't also report a silent dismissal.
    dialog_ = nullptr;
    Engine::Get().scene().Destroy(&gameObject());
}

void ConsentDialogView::OnDestroyed() {
    // Torn down with the scene while still open: the dialog can be shown again next time.
    if (dialog_ && !answered_) dialog_->ReportDismissedSilently();
}

OV_REGISTER_COMPONENT(ConsentDialogView, [](TypeBuilder<ConsentDialogView>&) {});

}  // namespace ov
