/*
 * Fills the notice and remembers its type, which later decides what the button does: close through
 * the UI manager, or kick off through the game manager. Without a game manager the button does
 * nothing.
 */
#include "screens/UIAntiAddictionTips.h"

#include "core/Gamemanager.h"
#include "screens/UIManager.h"
#include "templates/TypeRegistry.h"

void UIAntiAddictionTips::SetAntiAddictionTips(const std::string& titleText, const std::string& msg,
                                               const std::string& /*content*/, int type,
                                               const std::string& /*traceId*/, const std::string& /*ruleName*/) {
    if (ov::Text* t = title.Get()) t->text = titleText;
    // The label named content shows the message; the service's own content argument is unnamed, so
    // the name here means the member.
    if (ov::Text* c = content.Get()) c->text = msg;
    curType = type;
}

void UIAntiAddictionTips::OnClick() {
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    // Until a notice has been set, curType holds its default of 2, so the button takes the
    // kick-off path.
    if (curType == 1) {
        if (UIManager* ui = gm->UIManagerComp.Get()) ui->CloseUIAntiAddictionTips();
        return;
    }
    gm->OnKickOff();
}

OV_REGISTER_COMPONENT(UIAntiAddictionTips, [](ov::TypeBuilder<UIAntiAddictionTips>& t) {
    t.Field("title", &UIAntiAddictionTips::title)
        .Field("content", &UIAntiAddictionTips::content)
        .Field("curType", &UIAntiAddictionTips::curType)
        .Method("OnClick", &UIAntiAddictionTips::OnClick);
});
