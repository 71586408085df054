#include "services/NativeAlertView.h"

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "text/Localization.h"
#include "scene/Scene.h"
#include "services/ServiceUI.h"
#include "ui/Button.h"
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
    const std::string ok = loc && loc->HasPhrase("MenuOk") ? loc->GetText("MenuOk") : "OK";
    Button* button = ServiceUI::MakeButton(scene, "OkBtn", panel, {0, -135}, {240, 88}, "Sprites/UI/button_primary", ok, 36);
    button->onClick.AddListener([view] { view->Close(); });
    return view;
}

void NativeAlertView::Close() { Engine::Get().scene().Destroy(&gameObject()); }

OV_REGISTER_COMPONENT(NativeAlertView, [](TypeBuilder<NativeAlertView>&) {});

}  // namespace ov
