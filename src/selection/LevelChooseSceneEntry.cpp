/*
 * Turns the chapter table and the player's progress into page models. OnStart listens to the
 * screen and asks it for its page count, and OnItemCountChangeRequested answers by rebuilding the
 * list and notifying the view. The level range put into each slot is what a chapter click later
 * copies into the game manager, so it must be the real range and not just text for the title.
 */
#include "selection/LevelChooseSceneEntry.h"

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "base/Log.h"
#include "templates/TypeRegistry.h"

ChooseLevelPageModel LevelChooseSceneEntry::CreateNewModel(int itemIndex, const IntSlots& beginIndexArr,
                                                           const IntSlots& endIndexArr,
                                                           const BoolSlots& isItemActiveArr,
                                                           const BoolSlots& isLockActiveArr) {
    ChooseLevelPageModel model;
    model.itemIndex = itemIndex;
    model.beginIndexArr = beginIndexArr;
    model.endIndexArr = endIndexArr;
    model.isItemActiveArr = isItemActiveArr;
    model.isLockActiveArr = isLockActiveArr;
    return model;
}

void LevelChooseSceneEntry::OnStart() {
    UILevelChoose* screen = uiLevelChooseComp.Get();
    if (!screen) {
        ov::Log::Info("LevelChooseSceneEntry on \"" + gameObject().Path() + "\" has no uiLevelChooseComp");
        return;
    }
    ov::Handle<LevelChooseSceneEntry> self(this);
    // Listening comes before asking, or an answer raised during the request would be lost. The
    // handle makes the listener harmless once this component is gone.
    screen->ItemCountChangeRequested.AddListener([self](int pages) {
        if (LevelChooseSceneEntry* e = self.Get()) e->OnItemCountChangeRequested(pages);
    });
    screen->RequestChangeItemCountToSpecified();
}

void LevelChooseSceneEntry::OnItemCountChangeRequested(int pageCount) {
    ChooseLevelPageView* view = chooseLevelPageView.Get();
    if (!view) {
        ov::Log::Info("LevelChooseSceneEntry on \"" + gameObject().Path() +
                      "\" has no chooseLevelPageView; no pages are built");
        return;
    }
    // The pages must exist before they are filled, whichever component the engine started first.
    view->StartList();
    const auto& begins = GameDefine::LevelNumberBeginArr;
    const auto& ends = GameDefine::LevelNumberEndArr;
    const int n = static_cast<int>(begins.size());
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    auto& list = view->Data->List();
    list.clear();
    for (int p = 0; p < pageCount; ++p) {
        IntSlots begin{}, end{};
        BoolSlots active{}, locked{};
        for (int k = 0; k < ChooseLevelPageModel::kSlots; ++k) {
            // Entries run on across pages: slot 2 of page 1 is entry 6 + 2 = 8.
            const int i = ChooseLevelPageModel::kSlots * p + k;
            active[k] = i < n;
            // With a table of four chapters, slots 4 and 5 of page 0 end here. They must skip the
            // lines below, which would read past the end of the table. Being locked, they also
            // ignore clicks.
            if (i >= n) {
                locked[k] = true;
                begin[k] = -1;
                end[k] = -1;
                continue;
            }
            // A chapter opens with its first level: one that begins at 31 is locked while the
            // highest open level is 30 and open from 31 on.
            locked[k] = gm->GetOpenLevel() < begins[i];
            begin[k] = begins[i];
            // The end table is checked separately, so a shorter one gives -1 instead of a read
            // past its end.
            end[k] = i < static_cast<int>(ends.size()) ? ends[i] : -1;
        }
        list.push_back(CreateNewModel(p, begin, end, active, locked));
    }
    // Called once after the last page, so the view is told about the finished list and not about
    // each page.
    view->Data->NotifyListChangedExternally(false);
}

OV_REGISTER_COMPONENT(LevelChooseSceneEntry, [](ov::TypeBuilder<LevelChooseSceneEntry>& t) {
    t.Field("uiLevelChooseComp", &LevelChooseSceneEntry::uiLevelChooseComp)
        .Field("chooseLevelPageView", &LevelChooseSceneEntry::chooseLevelPageView);
});
