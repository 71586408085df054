#include "selection/ChooseLevelPageView.h"

#include <algorithm>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/OVUtility.h"
#include "screens/UIManager.h"
#include "templates/TypeRegistry.h"

namespace {

// Chapters in the table; with fewer than seven the right arrow stays up on the last page too,
// drawn disabled there.
constexpr int kChapterCount = static_cast<int>(GameDefine::LevelNumberBeginArr.size());

}  // namespace

void ChooseLevelPageView::StartList() {
    if (Data) return;
    Data = std::make_unique<ov::ListDataHelper<ChooseLevelPageModel>>(*this, true);
    StartPaging();
}

bool ChooseLevelPageView::RightArrowShown(int index) const {
    return index + 1 < PageCount() || kChapterCount < 7;
}

std::unique_ptr<ov::ListViewsHolder> ChooseLevelPageView::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<ChooseLevelPageViewsHolder>();
    if (!ItemTemplate() || !ContentObject() || !holder->Init(*ItemTemplate(), *ContentObject(), itemIndex))
        return nullptr;
    ov::Handle<ChooseLevelPageView> self(this);
    const ChooseLevelPageViewsHolder* h = holder.get();
    for (int k = 0; k < ChooseLevelPageViewsHolder::kSlots; ++k) {
        // The list owns its holders for as long as it lives, so a live list means a live holder.
        if (ov::Button* b = holder->btnArr[k].Get())
            b->onClick.AddListener([self, h, k] {
                if (ChooseLevelPageView* v = self.Get()) v->OnChapterClick(*h, k);
            });
    }
    return holder;
}

void ChooseLevelPageView::UpdateViewsHolder(ov::ListViewsHolder& holder) {
    if (!Data || holder.ItemIndex < 0 || holder.ItemIndex >= Data->Count()) return;
    static_cast<ChooseLevelPageViewsHolder&>(holder).UpdateViews((*Data)[holder.ItemIndex]);
}

void ChooseLevelPageView::OnChapterClick(const ChooseLevelPageViewsHolder& holder, int k) {
    // A press that scrolled the pages is a drag, not a choice of the card under the finger.
    if (IsDragging()) return;
    if (!Data || holder.ItemIndex < 0 || holder.ItemIndex >= Data->Count()) return;
    const ChooseLevelPageModel& model = (*Data)[holder.ItemIndex];
    if (model.isLockActiveArr[k]) return;
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    gm->beginIndex = model.beginIndexArr[k];
    gm->endIndex = model.endIndexArr[k];
    if (UIManager* ui = gm->UIManagerComp.Get()) ui->ShowUILevelChooseDetail();
    // The next click lands on this grid: when the level likely played next is not in it, the
    // chapter's furthest open level is made ready instead while the grid slides in.
    const int last = std::min(gm->endIndex, OVUtility::GetMaxOpenLevel());
    if (last >= gm->beginIndex) gm->PrepareLevelAhead(std::clamp(gm->LikelyNextLevel(), gm->beginIndex, last));
}

OV_REGISTER_COMPONENT(ChooseLevelPageView,
                      [](ov::TypeBuilder<ChooseLevelPageView>& t) { ChoosePageView::DeclareFields(t); });
