/*
 * Connects a scene object to the IdentityService and shows that service's notices to the player.
 * While enabled, the component is registered as the service's client; heartbeat, payment and
 * execution calls are handed straight on to the service. Notices appear either in the scene's own
 * popup, which hides on a timer, or in a native alert that reports when it closes. The service is
 * looked up anew on each call, and without one the forwarded calls do nothing.
 */
#include "services/AntiAddictionClient.h"

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "services/IdentityService.h"
#include "services/NativeAlertView.h"
#include "ui/Text.h"
#include "templates/TypeRegistry.h"

namespace ov {

void AntiAddictionClient::OnCreate() {
    if (!Engine::Get().Find<IdentityService>()) Log::Info("anti-addiction: no identity service runs; the client stays silent");
    // The popup may be saved as active in the scene; it stays hidden until ShowInfoPopup.
    if (GameObject* p = popup.Get()) p->SetActive(false);
}

// The service talks to the client only while its object is on: players outside PIPL hear nothing.
void AntiAddictionClient::OnEnable() {
    if (IdentityService* service = Engine::Get().Find<IdentityService>()) service->SetClient(this);
}

void AntiAddictionClient::OnDisable() {
    // Withdraws only its own registration: if another client has registered since, that one stays.
    if (IdentityService* service = Engine::Get().Find<IdentityService>(); service && service->Client() == this)
        service->SetClient(nullptr);
}

void AntiAddictionClient::ContinueHeartbeat(const std::string& context, int duration) {
    if (IdentityService* service = Engine::Get().Find<IdentityService>()) service->ContinueHeartbeat(context, duration);
}

void AntiAddictionClient::JudgePay(const std::string& context) {
    if (IdentityService* service = Engine::Get().Find<IdentityService>()) service->JudgePay(context);
}

void AntiAddictionClient::ReportExecution(const std::string& traceId, const std::string& ruleName,
                                          int64_t executionMillis, const std::string& context) {
    if (IdentityService* service = Engine::Get().Find<IdentityService>())
        service->ReportExecution(traceId, ruleName, executionMillis, context);
}

LoginStatus AntiAddictionClient::GetLoginStatus() const {
    const IdentityService* service = Engine::Get().Find<IdentityService>();
    // A missing service counts as logged out.
    return service && service->IsLoggedIn() ? LoginStatus::LoggedIn : LoginStatus::LoggedOut;
}

void AntiAddictionClient::ShowInfoPopup(const std::string& text) {
    // The service is told first, so it hears of the notice even when no popup is bound.
    if (IdentityService* service = Engine::Get().Find<IdentityService>()) service->ShowInfoPopup(text);
    GameObject* p = popup.Get();
    if (!p) return;
    if (Text* label = popupText.Get()) label->text = text;
    p->SetActive(true);
    Timers& timers = Engine::Get().timers();
    // Each notice gets its full time. With popupSeconds at 3, a second notice shown at 2 seconds
    // would otherwise vanish after one second, on the first one's timer.
    timers.Cancel(hide_);
    // A handle, not the bare pointer, because the panel may be destroyed before the timer fires.
    Handle<GameObject> panel(p);
    // Unscaled: the popup must go away even over a paused game.
    hide_ = timers.After(
        popupSeconds,
        [panel] {
            if (GameObject* o = panel.Get()) o->SetActive(false);
        },
        TimerOptions{.owner = this, .unscaled = true});
}

void AntiAddictionClient::ShowInfoPopupUntilConfirmed(const std::string& text, float seconds,
                                                      std::function<void()> done) {
    if (IdentityService* service = Engine::Get().Find<IdentityService>()) service->ShowInfoPopup(text);
    NativeAlertView* alert = NativeAlertView::Create(Engine::Get().scene(), "", text);
    // Attached before the timed close is requested, so done is in place however soon the alert
    // closes.
    alert->onClosed = std::move(done);
    alert->CloseAfter(seconds);
}

OV_REGISTER_COMPONENT(AntiAddictionClient, [](TypeBuilder<AntiAddictionClient>& t) {
    t.Field("popup", &AntiAddictionClient::popup)
        .Field("popupText", &AntiAddictionClient::popupText)
        .Field("popupSeconds", &AntiAddictionClient::popupSeconds);
});

}  // namespace ov
