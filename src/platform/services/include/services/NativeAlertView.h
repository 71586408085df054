#pragma once
// A native alert of the services: a modal panel with a title, a message and an OK button that
// closes it (the mobile-services package's alerts, and the identity service's popups that wait
// for the player). Keys and the pad reach its button.
#include <functional>
#include <string>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {

class Scene;
class Text;

class NativeAlertView : public Component {
    OV_COMPONENT(NativeAlertView)
public:
    static constexpr int kSortingOrder = 950;

    static NativeAlertView* Create(Scene& scene, const std::string& title, const std::string& message);
    const std::string& Title() const { return title_; }
    const std::string& Message() const { return message_; }
    void Close();
    /// Closes the alert by itself after SECONDS of unscaled time unless the player does first;
    /// its button counts the seconds down.
    void CloseAfter(float seconds);
    /// Called once when the alert closes: by its button, by the time running out, or when
    /// anything else tears it down.
    std::function<void()> onClosed;

protected:
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void ShowCountdown();

    std::string title_, message_, okText_;
    Handle<Text> okLabel_;
    double closeAt_ = -1;
    int shownSeconds_ = -1;
    bool closed_ = false;
};

}  // namespace ov
