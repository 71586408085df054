#pragma once
// A native alert of the mobile-services package: a modal panel with a title, a message and an OK
// button that closes it.
#include <string>

#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {

class Scene;

class NativeAlertView : public Component {
    OV_COMPONENT(NativeAlertView)
public:
    static constexpr int kSortingOrder = 950;

    static NativeAlertView* Create(Scene& scene, const std::string& title, const std::string& message);
    const std::string& Title() const { return title_; }
    const std::string& Message() const { return message_; }
    void Close();

private:
    std::string title_, message_;
};

}  // namespace ov
