/*
 * Turns a request into a toast under the root object, with canShow as the gate between toasts.
 * ShowPopUpTips looks at the gate; CreateTips only closes it, so a direct call to CreateTips is
 * not throttled.
 */
#include "screens/PopUpTipsManager.h"

#include "engine/EventJournal.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "templates/TemplateLibrary.h"
#include "time/Timers.h"
#include "screens/PopUpTips.h"
#include "templates/TypeRegistry.h"

void PopUpTipsManager::ShowPopUpTips(const std::string& txt) {
    if (canShow) CreateTips(txt);
}

void PopUpTipsManager::CreateTips(const std::string& txt) {
    ov::Engine& engine = ov::Engine::Get();
    ov::GameObject* root = PopUpTipsRoot.Get();
    if (!root) {
        ov::Log::Info("PopUpTipsManager: no PopUpTipsRoot; toast \"" + txt + "\" dropped");
        return;
    }
    // A missing template is logged by the library; nothing is shown and the gate stays open.
    ov::GameObject* toast = engine.templates().Instantiate(PopUpTipsTemplate, engine.scene(), root);
    if (!toast) return;
    if (PopUpTips* tips = toast->GetComponent<PopUpTips>()) {
        tips->ShowPopUpTips(txt);
        engine.journal().Record("toast", {{"text", txt}});
    } else {
        ov::Log::Info("PopUpTipsManager: template \"" + PopUpTipsTemplate + "\" has no PopUpTips on its root");
    }
    // Also reached when the template has no PopUpTips, since an object was created all the same.
    // With requests at 0, 0.2 and 0.4 s, the first and third get through and the second is
    // dropped.
    engine.timers().CloseGate(canShow, kThrottleSeconds, *this);
}

OV_REGISTER_COMPONENT(PopUpTipsManager, [](ov::TypeBuilder<PopUpTipsManager>& t) {
    t.Field("canShow", &PopUpTipsManager::canShow)
        .Field("PopUpTipsRoot", &PopUpTipsManager::PopUpTipsRoot)
        .Field("PopUpTipsTemplate", &PopUpTipsManager::PopUpTipsTemplate);
});
