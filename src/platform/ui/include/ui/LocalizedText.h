#pragma once
// Keeps the Text on its object showing one phrase of the localization tables in the current
// language, tokens filled in. It follows language and token changes as they happen, so screens
// never rewrite their static labels themselves.
#include <string>

#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {

class Localization;

class LocalizedText : public Component {
    OV_COMPONENT(LocalizedText)
public:
    /// The phrase shown ("NOWEASY", "GameOverRetry").
    std::string key;

    /// Shows another phrase at once.
    void SetKey(const std::string& newKey);
    /// Writes the phrase into the Text now (also called on every language or token change).
    void Refresh();

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    Localization* subscribedTo_ = nullptr;
    int subscription_ = 0;
    bool setLanguageHint_ = false;
};

}  // namespace ov
