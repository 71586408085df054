/*
 * Works out the page count from the level range the game manager holds at the moment of the
 * request, so the range must be set before the request is made.
 */
#include "selection/UILevelChooseDetail.h"

#include <cmath>

#include "core/Gamemanager.h"
#include "screens/UIManager.h"
#include "selection/SlideIn.h"
#include "templates/TypeRegistry.h"

void UILevelChooseDetail::OnStart() {
    if (ov::Button* b = closeBtn.Get()) SlideIn::CornerButton(b->gameObject());
}

void UILevelChooseDetail::RequestChangeItemCountToSpecified() {
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    // Both ends belong to the chapter, hence the + 1: beginIndex 10 and endIndex 25 make 16
    // levels, and 16 / 15 rounds up to 2 pages.
    const int levels = gm->endIndex + 1 - gm->beginIndex;
    const int pages = static_cast<int>(std::ceil(static_cast<float>(levels) / static_cast<float>(kLevelsPerPage)));
    if (ItemCountChangeRequested.ListenerCount() > 0) ItemCountChangeRequested.Invoke(pages);
}

void UILevelChooseDetail::OnCloseClick() {
    Gamemanager* gm = Gamemanager::Instance();
    if (UIManager* ui = gm ? gm->UIManagerComp.Get() : nullptr) ui->CloseUILevelChooseDetail();
}

OV_REGISTER_COMPONENT(UILevelChooseDetail, [](ov::TypeBuilder<UILevelChooseDetail>& t) {
    t.Field("closeBtn", &UILevelChooseDetail::closeBtn)
        .Method("OnCloseClick", &UILevelChooseDetail::OnCloseClick)
        .Method("RequestChangeItemCountToSpecified", &UILevelChooseDetail::RequestChangeItemCountToSpecified);
});
