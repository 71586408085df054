#include "ui/LocalizedText.h"

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "text/Localization.h"
#include "base/Log.h"
#include "ui/Text.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {

// Han characters are drawn differently by the Japanese, Korean and Chinese faces; the text alone
// cannot tell them apart, the current language can.
bool IsCjkLanguage(const std::string& language) {
    return language == "Japanese" || language == "Korean" || language == "Chinese";
}

}  // namespace

void LocalizedText::OnCreate() {
    Localization* loc = Engine::Get().Find<Localization>();
    if (loc) {
        Handle<LocalizedText> self(this);
        subscribedTo_ = loc;
        subscription_ = loc->Subscribe([self] {
            if (LocalizedText* t = self.Get()) t->Refresh();
        });
    }
    if (!key.empty() && !gameObject().GetComponent<Text>())
        Log::Info("LocalizedText on \"" + gameObject().Path() + "\" has no Text beside it; phrase \"" + key +
                  "\" is not shown");
    Refresh();
}

void LocalizedText::OnDestroyed() {
    // The tables may already be gone when the engine tears down; only a live one is told.
    if (subscribedTo_ && subscribedTo_ == Engine::Get().Find<Localization>()) subscribedTo_->Unsubscribe(subscription_);
    subscribedTo_ = nullptr;
    subscription_ = 0;
}

void LocalizedText::SetKey(const std::string& newKey) {
    key = newKey;
    Refresh();
}

void LocalizedText::Refresh() {
    Text* label = gameObject().GetComponent<Text>();
    Localization* loc = Engine::Get().Find<Localization>();
    if (!label || !loc || key.empty()) return;
    label->text = loc->GetText(key);
    // A face written by the template's author is theirs to keep.
    if (!setLanguageHint_ && !label->language.empty()) return;
    const std::string& language = loc->CurrentLanguage();
    if (IsCjkLanguage(language)) {
        label->language = language;
        setLanguageHint_ = true;
    } else if (setLanguageHint_) {
        label->language.clear();
        setLanguageHint_ = false;
    }
}

OV_REGISTER_COMPONENT(LocalizedText, [](TypeBuilder<LocalizedText>& t) { t.Field("key", &LocalizedText::key); });

}  // namespace ov
