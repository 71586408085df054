/*
 * Builds a modal alert with a title, a message and one button, and tells its waiter once when it
 * goes away. Create assembles the canvas and connects the button to Close; an optional countdown
 * set by CloseAfter is advanced by OnUpdate and ends in the same Close. Both Close and OnDestroyed
 * can deliver onClosed, and the shared closed_ flag keeps them from doing so twice.
 */
#include "services/NativeAlertView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "text/Localization.h"
#include "scene/Scene.h"
#include "services/ServiceUI.h"
#include "ui/Button.h"
#include "ui/FocusScope.h"
#include "ui/Text.h"
#include "templates/TypeRegistry.h"

namespace ov {

NativeAlertView* NativeAlertView::Create(Scene& scene, const std::string& title, const std::string& message) {
    GameObject* root = ServiceUI::MakeCanvas(scene, "NativeAlert", kSortingOrder);
    NativeAlertView* view = root->AddComponent<NativeAlertView>();
    view->title_ = title;
    view->message_ = message;
    ServiceUI::AddImage(ServiceUI::MakeFill(scene, "Dim", root), "", ServiceUI::kNightDim, false, true);
    GameObject* panel = ServiceUI::MakeRect(scene, "Panel", root, {0, 0}, {700, 400});
    ServiceUI::AddImage(panel, "Sprites/UI/panel", ServiceUI::kWhite, true, true);
    Text* heading = ServiceUI::AddText(ServiceUI::MakeRect(scene, "Title", panel, {0, 140}, {620, 56}), title, 40,
                                       ServiceUI::kInk, true);
    heading->overflow = TextOverflow::BestFit;
    heading->bestFitMaxSize = 40;
    heading->bestFitMinSize = 24;
    Text* body = ServiceUI::AddText(ServiceUI::MakeRect(scene, "Message", panel, {0, 20}, {620, 170}), message, 28,
                                    ServiceUI::kInk, false);
    body->overflow = TextOverflow::BestFit;
    body->bestFitMaxSize = 28;
    body->bestFitMinSize = 20;
    body->lineSpacing = 1.25f;
    Localization* loc = Engine::Get().Find<Localization>();
    // Without a Localization object or the phrase "MenuOk" the button still gets a readable label.
    const std::string ok = loc && loc->HasPhrase("MenuOk") ? loc->GetText("MenuOk") : "OK";
    Button* button = ServiceUI::MakeButton(scene, "OkBtn", panel, {0, -135}, {240, 88}, "Sprites/UI/button_primary", ok, 36);
    button->onClick.AddListener([view] { view->Close(); });
    // Kept without the countdown, because ShowCountdown rebuilds the label from it each time the
    // number changes.
    view->okText_ = ok;
    if (GameObject* l = button->gameObject().FindChild("Label")) view->okLabel_ = l->GetComponent<Text>();
    // Enter, Space, A, Esc and B all answer the alert's one button.
    FocusScope* scope = root->AddComponent<FocusScope>();
    scope->defaultSelection = button;
    scope->cancelButton = button;
    return view;
}

void NativeAlertView::Close() {
    if (closed_) return;
    // Set before Destroy and before the callback, so that neither OnDestroyed nor a callback that
    // calls Close again can notify a second time.
    closed_ = true;
    Engine::Get().scene().Destroy(&gameObject());
    // The function is moved into a local first, so it runs from its own storage even if the
    // callback affects this view.
    if (std::function<void()> done = std::move(onClosed)) done();
}

void NativeAlertView::OnDestroyed() {
    // Torn down by anything else (a newer alert of the package, the scene): whoever waits on it
    // still hears.
    if (closed_) return;
    closed_ = true;
    if (std::function<void()> done = std::move(onClosed)) done();
}

void NativeAlertView::CloseAfter(float seconds) {
    // The deadline is in unscaled time, so pausing or slowing the game does not hold it back. The
    // label is updated at once instead of at the next update.
    closeAt_ = Time::Current().unscaledTime + seconds;
    ShowCountdown();
}

void NativeAlertView::ShowCountdown() {
    // Rounding up shows 3 with 2.3 seconds left, and 0 appears only when the deadline is reached.
    // A late frame gives a negative rest, which is raised to 0.
    const int seconds = std::max(0, static_cast<int>(std::ceil(closeAt_ - Time::Current().unscaledTime)));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (Text* t = okLabel_.Get()) t->text = okText_ + " (" + std::to_string(seconds) + ")";
}

void NativeAlertView::OnUpdate() {
    // A negative closeAt_ stands for an alert without a countdown, which waits for the button.
    if (closeAt_ < 0 || closed_) return;
    // The countdown runs on whatever the player does.
    Engine::KeepFramesComing();
    ShowCountdown();
    if (Time::Current().unscaledTime >= closeAt_) Close();
}

OV_REGISTER_COMPONENT(NativeAlertView, [](TypeBuilder<NativeAlertView>&) {});

}  // namespace ov
