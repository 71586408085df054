/*
 * Runs a chapter's paged level list. StartList creates the data and starts paging, after which
 * CreateViewsHolder builds page holders and wires their buttons, and UpdateViewsHolder fills them
 * from the page models. OnLevelClick turns an accepted click into a level start. Leaderboard
 * records may come later: OnUpdate watches their version and has the pages filled again.
 */
#include "selection/ChooseLevelDetailPageView.h"

#include "core/Gamemanager.h"
#include "core/LeaderboardManager.h"
#include "base/Log.h"
#include "templates/TypeRegistry.h"

void ChooseLevelDetailPageView::StartList() {
    // Data doubles as the "already started" mark, so a call made before OnStart is not repeated by
    // it.
    if (Data) return;
    Data = std::make_unique<ov::ListDataHelper<ChooseLevelDetailPageModel>>(*this, true);
    Init();
    isClick = false;
    StartPaging();
    if (Gamemanager* gm = Gamemanager::Instance())
        if (LeaderboardManager* board = gm->LeaderboardManagerComp.Get())
            board->ShowRecords(gm->beginIndex, gm->endIndex);
}

void ChooseLevelDetailPageView::OnUpdate() {
    ChoosePageView::OnUpdate();
    const Gamemanager* gm = Gamemanager::Instance();
    const LeaderboardManager* board = gm ? gm->LeaderboardManagerComp.Get() : nullptr;
    // recordsShown_ starts at -1, so a board at version 0 already causes one refresh; after that
    // only a changed version does.
    if (board && board->RecordsVersion() != recordsShown_) {
        recordsShown_ = board->RecordsVersion();
        // The same pages shown afresh; a scroll in progress goes on.
        if (Data) ResetItems(Data->Count(), false, true);
    }
}

std::unique_ptr<ov::ListViewsHolder> ChooseLevelDetailPageView::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<ChooseLevelDetailPageViewsHolder>();
    // If the template, the content object or the holder's set-up fails, no holder is returned and
    // no listener is added.
    if (!ItemTemplate() || !ContentObject() || !holder->Init(*ItemTemplate(), *ContentObject(), itemIndex))
        return nullptr;
    // Listeners hold a handle to the list, so a click after the list is destroyed finds null and
    // does nothing.
    ov::Handle<ChooseLevelDetailPageView> self(this);
    const ChooseLevelDetailPageViewsHolder* h = holder.get();
    for (int k = 0; k < ChooseLevelDetailPageViewsHolder::kSlots; ++k) {
        // The list owns its holders for as long as it lives, so a live list means a live holder.
        if (ov::Button* b = holder->btnArr[k].Get())
            b->onClick.AddListener([self, h, k] {
                if (ChooseLevelDetailPageView* v = self.Get()) v->OnLevelClick(*h, k);
            });
    }
    return holder;
}

void ChooseLevelDetailPageView::UpdateViewsHolder(ov::ListViewsHolder& holder) {
    if (!Data || holder.ItemIndex < 0 || holder.ItemIndex >= Data->Count()) return;
    const Gamemanager* gm = Gamemanager::Instance();
    const LeaderboardManager* board = gm ? gm->LeaderboardManagerComp.Get() : nullptr;
    // The cast is valid because CreateViewsHolder makes only this holder type.
    static_cast<ChooseLevelDetailPageViewsHolder&>(holder).UpdateViews(
        (*Data)[holder.ItemIndex], bgDefault, bgLock,
        [board](int level) { return board ? board->RecordOf(level) : 0; });
}

void ChooseLevelDetailPageView::OnLevelClick(const ChooseLevelDetailPageViewsHolder& holder, int k) {
    // A press that scrolled the pages is a drag, not a choice of the level under the finger.
    if (IsDragging()) return;
    // The page is looked up at click time, since a holder's ItemIndex can change after its
    // listeners were added.
    if (!Data || holder.ItemIndex < 0 || holder.ItemIndex >= Data->Count()) return;
    const ChooseLevelDetailPageModel& model = (*Data)[holder.ItemIndex];
    // A click on a locked level returns before the gate closes, so an open level can still be
    // chosen.
    if (isClick || model.isLockActiveArr[k]) return;
    isClick = true;
    const int level = model.lvIndexArr[k];
    ov::Log::Info(std::to_string(level));
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    gm->PlayLevelFromMenus(level);
}

OV_REGISTER_COMPONENT(ChooseLevelDetailPageView, [](ov::TypeBuilder<ChooseLevelDetailPageView>& t) {
    ChoosePageView::DeclareFields(t);
    t.Field("bgDefault", &ChooseLevelDetailPageView::bgDefault)
        .Field("bgLock", &ChooseLevelDetailPageView::bgLock)
        .Field("isClick", &ChooseLevelDetailPageView::isClick);
});
