#pragma once
// The anti-addiction notice: a title and a message from the anti-addiction service. Its button
// closes a notice of type 1 and quits the application for any other type (a forced log-out).
#include <string>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/Text.h"

class UIAntiAddictionTips : public ov::Component {
    OV_COMPONENT(UIAntiAddictionTips)
public:
    ov::Handle<ov::Text> title;
    ov::Handle<ov::Text> content;
    /// 1: the player dismisses the notice; anything else: its button quits.
    int curType = 2;

    /// Shows TITLE and MSG and keeps TYPE; CONTENT, TRACE_ID and RULE_NAME are the service's own.
    void SetAntiAddictionTips(const std::string& title, const std::string& msg, const std::string& content,
                              int type, const std::string& traceId, const std::string& ruleName);
    void OnClick();
};
