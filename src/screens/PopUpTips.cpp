#include "screens/PopUpTips.h"

#include "engine/Engine.h"
#include "time/Tweens.h"
#include "templates/TypeRegistry.h"

void PopUpTips::ShowPopUpTips(const std::string& txt) {
    if (ov::Text* label = text.Get()) label->text = txt;
    ov::GameObject& self = gameObject();
    const ov::Vec3 from = self.localPosition();
    ov::TweenOptions options;
    ov::Handle<ov::GameObject> handle(&self);
    options.onComplete = [handle] {
        if (ov::GameObject* o = handle.Get(); o && !o->IsDestroying()) o->scene().Destroy(o);
    };
    // The tween is bound to the toast and ends with it if something else removes it first.
    ov::Engine::Get().tweens().LocalMoveTo(&self, {from.x, from.y + kRise, from.z}, kSeconds, options);
}

OV_REGISTER_COMPONENT(PopUpTips, [](ov::TypeBuilder<PopUpTips>& t) {
    t.Field("canvasGroup", &PopUpTips::canvasGroup).Field("text", &PopUpTips::text);
});
