/*
 * Keeps the anti-addiction service informed while the player is logged in and carries out what it
 * orders. OnStart points the client's callbacks at this component's handlers and takes the first
 * step of the heartbeat; OnUpdate refreshes the login flag and takes the next step when one is
 * due. The step timing lives in waitFrame_ and resumeAt_. Kick-offs and instructions arrive
 * through the callbacks, and both send an execution report before their popup appears.
 */
#include "facades/AntiAddictionController.h"

#include "core/Gamemanager.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "services/AntiAddictionClient.h"
#include "services/ServiceClock.h"
#include "text/Localization.h"
#include "templates/TypeRegistry.h"

const char* const AntiAddictionController::kRealNameNotice =
    "根据国家新闻出版署发布《关于防止未成年人沉迷网络游戏的通知》和《关于进一步严格管理切实防止未成年人沉迷网络游戏的"
    "通知》的相关要求，游戏用户需要使用有效身份证进行实名认证。";

const char* const AntiAddictionController::kRealNameNoticeEnglish =
    "Under the National Press and Publication Administration's Notice on Preventing Minors from Becoming "
    "Addicted to Online Games and its Notice on Further Strict Management to Effectively Prevent Minors from "
    "Becoming Addicted to Online Games, game users must register with their real name and a valid ID card.";

// Without a localization service the Chinese text is used. The rfind call with position 0 is a
// prefix test, so a language name matches when it starts with "Chinese", whatever follows.
std::string AntiAddictionController::RealNameNotice() {
    const ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    const bool chinese = !loc || loc->CurrentLanguage().rfind("Chinese", 0) == 0;
    return chinese ? kRealNameNotice : kRealNameNoticeEnglish;
}

ov::AntiAddictionClient* AntiAddictionController::Client() const {
    return gameObject().GetComponent<ov::AntiAddictionClient>();
}

void AntiAddictionController::OnStart() {
    if (ov::AntiAddictionClient* client = Client()) {
        // The callbacks hold a handle rather than a raw pointer, because the client may call after
        // this component is gone; each one checks the handle before using it.
        ov::Handle<AntiAddictionController> self(this);
        client->onKickOff = [self](const std::string& traceId, const std::string& ruleName) {
            if (AntiAddictionController* c = self.Get()) c->OnKickOff(traceId, ruleName);
        };
        client->onMessage = [self](const std::string& title, const std::string& msg, const std::string& context) {
            if (AntiAddictionController* c = self.Get()) c->OnMessage(title, msg, context);
        };
        client->onJudgePay = [self](int age) {
            if (AntiAddictionController* c = self.Get()) c->OnJudgePay(age);
        };
        client->onJudgeTime = [self](int duration) {
            if (AntiAddictionController* c = self.Get()) c->OnJudgeTime(duration);
        };
        client->onInstruction = [self](const std::string& title, const std::string& msg, const std::string& content,
                                       int type, const std::string& traceId, const std::string& ruleName) {
            if (AntiAddictionController* c = self.Get()) c->DealAntiAddiction(title, msg, content, type, traceId, ruleName);
        };
    } else {
        ov::Log::Info("AntiAddictionController: no anti-addiction client on \"" + gameObject().Path() + "\"");
    }
    // Starts the routine even without a client. With flag still false this step only sets
    // waitFrame_, so the next update looks again.
    Beat();
}

void AntiAddictionController::OnUpdate() {
    const ov::AntiAddictionClient* client = Client();
    // Must be refreshed before Beat, which decides by it whether to send a heartbeat.
    flag = client && client->GetLoginStatus() == ov::LoginStatus::LoggedIn;
    // The routine resumes after the frame's updates, as the engine resumes routines.
    const double now = ov::Engine::Get().time().time;
    // Two waits end here: one for the next frame while logged out, and one for a point in game
    // time after a heartbeat. For a login seen at 10 s, Beat sends at once and sets resumeAt_ to
    // 260, so updates before 260 s skip it.
    if (waitFrame_ || now >= resumeAt_) Beat();
    // Waiting for a login needs no frames of its own: a login arrives in a frame anyway. A
    // heartbeat falls due on the clock.
    if (!waitFrame_) ov::Engine::Get().WakeAtGameTime(resumeAt_);
}

// Clears the frame wait first, so that afterwards exactly one kind of wait is in force. The login
// state is tested only when a step falls due: after a heartbeat, a logout goes unnoticed here
// until resumeAt_ has passed.
void AntiAddictionController::Beat() {
    waitFrame_ = false;
    if (flag) {
        ContinueBeat();
        resumeAt_ = ov::Engine::Get().time().time + kBeatPeriod;
    } else {
        waitFrame_ = true;
    }
}

void AntiAddictionController::ContinueBeat() {
    if (ov::AntiAddictionClient* client = Client()) client->ContinueHeartbeat(kBeatContext, kBeatDuration);
}

void AntiAddictionController::JudgePay() {
    if (ov::AntiAddictionClient* client = Client()) client->JudgePay("");
}

void AntiAddictionController::OnMessage(const std::string& title, const std::string& msg, const std::string& context) {
    ov::Log::Info("OnMessage");
    ov::Log::Info("title:" + title);
    ov::Log::Info("msg:" + msg);
    ov::Log::Info("context:" + context);
}

// Reports the kick-off first, since quitting may follow directly. With no client there is no popup
// to wait for, and the game quits at once.
void AntiAddictionController::OnKickOff(const std::string& traceId, const std::string& ruleName) {
    ov::Log::Info("OnKickOff");
    ov::Log::Info("traceId:" + traceId);
    ov::Log::Info("ruleName:" + ruleName);
    ReportExectuion(traceId, ruleName);
    // The player reads why before the game goes: the popup stays until it is confirmed or a few
    // seconds pass, and the quit follows then.
    ov::AntiAddictionClient* client = Client();
    if (!client) {
        ov::Engine::Get().Quit();
        return;
    }
    // The callback captures nothing and asks for the current engine when it runs, because the
    // popup can outlast both this component and the engine.
    client->ShowInfoPopupUntilConfirmed(kKickOffPopup, kKickOffSeconds, [] {
        if (ov::Engine* engine = ov::Engine::Current()) engine->Quit();
    });
}

// Sends the time in milliseconds: 12,345,678 ticks become 1234. Without a clock the report still
// goes out, with time 0.
void AntiAddictionController::ReportExectuion(const std::string& traceId, const std::string& ruleName) {
    const ov::ServiceClock* clock = ov::Engine::Get().Find<ov::ServiceClock>();
    // 100-nanosecond ticks since 1970 without their last four digits: whole milliseconds.
    const int64_t millis = clock ? clock->NowUtcTicks() / 10000 : 0;
    if (ov::AntiAddictionClient* client = Client()) client->ReportExecution(traceId, ruleName, millis, kReportContext);
}

void AntiAddictionController::OnJudgePay(int age) {
    ov::Log::Info("OnPayAmount");
    ov::Log::Info("age:" + std::to_string(age));
    // AGE is a bracket code matched exactly, not a number of years: 8 stands for the whole range
    // from 8 to under 16. The answer is only logged.
    switch (age) {
        case 1: ov::Log::Info("user's age is in [0,8)"); break;
        case 8: ov::Log::Info("user's age is in [8,16)"); break;
        case 16: ov::Log::Info("user's age is in [16,18)"); break;
        case -1: ov::Log::Info("user's age is unknown."); break;
        default: ov::Log::Info("user's age is in more than 18"); break;
    }
}

void AntiAddictionController::OnJudgeTime(int duration) {
    ov::Log::Info("OnJudgeTime");
    // Splits seconds from left to right: 3725 gives 3725 / 3600 = 1 hour, 3725 % 3600 = 125 and
    // 125 / 60 = 2 minutes, and 3725 % 60 = 5 seconds, logged as "1h2min5s".
    ov::Log::Info("current play time: " + std::to_string(duration / 3600) + "h" + std::to_string(duration % 3600 / 60) +
                  "min" + std::to_string(duration % 60) + "s");
}

// Passes each instruction on to Gamemanager whatever its type. Types 2 and 3 are also reported and
// shown as a forced log-out; unlike OnKickOff, this path does not quit the engine itself.
void AntiAddictionController::DealAntiAddiction(const std::string& title, const std::string& msg,
                                                const std::string& content, int type, const std::string& traceId,
                                                const std::string& ruleName) {
    // Only type 3 gets the stock notice, and only when the service sent no text; a message that
    // came with the instruction is shown as it is.
    const std::string shown = type == 3 && msg.empty() ? RealNameNotice() : msg;
    if (Gamemanager* gm = Gamemanager::Instance()) gm->DealAntiAddiction(title, shown, content, type, traceId, ruleName);
    if (type == 2 || type == 3) {
        ov::Log::Info("OnKickOff");
        ov::Log::Info("traceId:" + traceId);
        ov::Log::Info("ruleName:" + ruleName);
        ReportExectuion(traceId, ruleName);
        if (ov::AntiAddictionClient* client = Client()) client->ShowInfoPopup(kKickOffPopup);
    }
}

// Makes flag, ContinueBeat and JudgePay reachable by name; renaming one of them here breaks
// whatever refers to it by that text.
OV_REGISTER_COMPONENT(AntiAddictionController, [](ov::TypeBuilder<AntiAddictionController>& t) {
    t.Field("flag", &AntiAddictionController::flag)
        .Method("ContinueBeat", &AntiAddictionController::ContinueBeat)
        .Method("JudgePay", &AntiAddictionController::JudgePay);
});
