/*
 * Takes the chapter count from the size of a GameDefine table at construction and turns it into a
 * page count on request; the home button slides in at start and leads back to the main screen.
 */
#include "selection/UILevelChoose.h"

#include <cmath>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "screens/UIManager.h"
#include "selection/SlideIn.h"
#include "templates/TypeRegistry.h"

UILevelChoose::UILevelChoose() : totalItem(static_cast<int>(GameDefine::LevelNumberBeginArr.size())) {}

void UILevelChoose::OnStart() {
    if (ov::Button* b = goHomeBtn.Get()) SlideIn::CornerButton(b->gameObject());
}

void UILevelChoose::RequestChangeItemCountToSpecified() {
    // The float division keeps the fraction for ceil: 13 chapters at 6 a page give 2.17, hence 3
    // pages, where integer division would give 2.
    const int pages = static_cast<int>(std::ceil(static_cast<float>(totalItem) / static_cast<float>(kChaptersPerPage)));
    if (ItemCountChangeRequested.ListenerCount() > 0) ItemCountChangeRequested.Invoke(pages);
}

void UILevelChoose::OnGoHomeClick() {
    Gamemanager* gm = Gamemanager::Instance();
    UIManager* ui = gm ? gm->UIManagerComp.Get() : nullptr;
    if (!ui) return;
    ui->ShowUIMain();
    ui->CloseUILevelChoose();
}

OV_REGISTER_COMPONENT(UILevelChoose, [](ov::TypeBuilder<UILevelChoose>& t) {
    t.Field("goHomeBtn", &UILevelChoose::goHomeBtn)
        .Field("totalItem", &UILevelChoose::totalItem)
        .Method("OnGoHomeClick", &UILevelChoose::OnGoHomeClick)
        .Method("RequestChangeItemCountToSpecified", &UILevelChoose::RequestChangeItemCountToSpecified);
});
