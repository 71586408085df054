#pragma once
// The anti-addiction service's client component, on the "AntiAddictionApi" object next to the
// game's controller: five event slots the game assigns (each holds one handler; assigning
// replaces the earlier one), the calls to the service, and the service's information popup,
// drawn on the object's own canvas above the game.
#include <cstdint>
#include <functional>
#include <string>

#include "scene/Component.h"
#include "scene/Object.h"
#include "time/Timers.h"
#include "templates/ComponentType.h"

namespace ov {

class GameObject;
class Text;

enum class LoginStatus { LoggedOut, LoggedIn };

class AntiAddictionClient : public Component {
    OV_COMPONENT(AntiAddictionClient)
public:
    std::function<void(const std::string& title, const std::string& msg, const std::string& context)> onMessage;
    std::function<void(const std::string& traceId, const std::string& ruleName)> onKickOff;
    std::function<void(int age)> onJudgePay;
    std::function<void(int duration)> onJudgeTime;
    std::function<void(const std::string& title, const std::string& msg, const std::string& content, int type,
                       const std::string& traceId, const std::string& ruleName)>
        onInstruction;

    /// The popup's panel and its label (children of this object).
    Handle<GameObject> popup;
    Handle<Text> popupText;
    /// Seconds a popup stays up.
    float popupSeconds = 2.5f;

    void ContinueHeartbeat(const std::string& context, int duration);
    void JudgePay(const std::string& context);
    void ReportExecution(const std::string& traceId, const std::string& ruleName, int64_t executionMillis,
                         const std::string& context);
    LoginStatus GetLoginStatus() const;
    void ShowInfoPopup(const std::string& text);
    /// The popup as a modal alert that stays until the player confirms it or SECONDS pass; DONE
    /// runs then, once.
    void ShowInfoPopupUntilConfirmed(const std::string& text, float seconds, std::function<void()> done);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    TimerHandle hide_;
};

}  // namespace ov
