#pragma once
// The game's side of the anti-addiction scheme, on "AntiAddictionApi" next to the service's
// client: keeps the heartbeat going while the player is logged in, logs the service's verdicts
// and carries them out (the notice, the forced log-out, the execution reports).
#include <string>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {
class AntiAddictionClient;
}  // namespace ov

class AntiAddictionController : public ov::Component {
    OV_COMPONENT(AntiAddictionController)
public:
    /// Whether the identity service reports the player as logged in; refreshed every frame.
    bool flag = false;

    static constexpr const char* kBeatContext = "continue beat";
    static constexpr int kBeatDuration = 300;
    static constexpr double kBeatPeriod = 250.0;
    static constexpr const char* kReportContext = "ReportExecution";
    static constexpr const char* kKickOffPopup = "用户将被强制下线";
    /// How long a kick-off's popup waits for the player before the game quits by itself.
    static constexpr float kKickOffSeconds = 5;
    static const char* const kRealNameNotice;
    /// The same notice for players of every other language, as the service's own notices are
    /// worded in Chinese or English.
    static const char* const kRealNameNoticeEnglish;
    /// The real-name notice in the game's current language.
    static std::string RealNameNotice();

    void OnMessage(const std::string& title, const std::string& msg, const std::string& context);
    void OnKickOff(const std::string& traceId, const std::string& ruleName);
    void OnJudgePay(int age);
    void OnJudgeTime(int duration);
    void DealAntiAddiction(const std::string& title, const std::string& msg, const std::string& content, int type,
                           const std::string& traceId, const std::string& ruleName);
    void ReportExectuion(const std::string& traceId, const std::string& ruleName);
    void ContinueBeat();
    void JudgePay();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    /// One step of the heartbeat routine: a beat and a 250 s wait, or a wait of one frame.
    void Beat();
    ov::AntiAddictionClient* Client() const;

    bool waitFrame_ = false;
    double resumeAt_ = 0;
};
