/*
 * Turns the chosen chapter's level range into page models. OnStart listens to the screen and asks
 * it for its page count; the answer arrives in OnItemCountChangeRequested, which rebuilds the
 * whole list and notifies the view. The chapter's beginIndex and endIndex must be in the game
 * manager before that happens.
 */
#include "selection/LevelChooseDetailSceneEntry.h"

#include "core/Gamemanager.h"
#include "base/Log.h"
#include "templates/TypeRegistry.h"

ChooseLevelDetailPageModel LevelChooseDetailSceneEntry::CreateNewModel(int itemIndex, const IntSlots& lvIndexArr,
                                                                       const BoolSlots& isItemActiveArr,
                                                                       const BoolSlots& isLockActiveArr,
                                                                       const IntSlots& starCountArr) {
    ChooseLevelDetailPageModel model;
    model.itemIndex = itemIndex;
    model.lvIndexArr = lvIndexArr;
    model.isItemActiveArr = isItemActiveArr;
    model.isLockActiveArr = isLockActiveArr;
    model.starCountArr = starCountArr;
    return model;
}

void LevelChooseDetailSceneEntry::OnStart() {
    UILevelChooseDetail* screen = uiLevelChooseDetailComp.Get();
    if (!screen) {
        ov::Log::Info("LevelChooseDetailSceneEntry on \"" + gameObject().Path() + "\" has no uiLevelChooseDetailComp");
        return;
    }
    ov::Handle<LevelChooseDetailSceneEntry> self(this);
    // The listener is added before the request below, so an answer raised during that call is not
    // missed.
    screen->ItemCountChangeRequested.AddListener([self](int pages) {
        if (LevelChooseDetailSceneEntry* e = self.Get()) e->OnItemCountChangeRequested(pages);
    });
    screen->RequestChangeItemCountToSpecified();
}

void LevelChooseDetailSceneEntry::OnItemCountChangeRequested(int pageCount) {
    ChooseLevelDetailPageView* view = chooseLevelDetailPageView.Get();
    if (!view) {
        ov::Log::Info("LevelChooseDetailSceneEntry on \"" + gameObject().Path() +
                      "\" has no chooseLevelDetailPageView; no pages are built");
        return;
    }
    // The pages must exist before they are filled, whichever component the engine started first.
    view->StartList();
    // Without a game manager the list keeps the models it had and is not notified.
    Gamemanager* gm = Gamemanager::Instance();
    if (!gm) return;
    const int begin = gm->beginIndex;
    // Both ends belong to the chapter, hence the + 1: levels 31 to 50 are 20 levels.
    const int levels = gm->endIndex - begin + 1;
    const int open = gm->GetOpenLevel();
    auto& list = view->Data->List();
    // Pages are rebuilt from nothing, so a repeated request replaces them and does not append.
    list.clear();
    for (int p = 0; p < pageCount; ++p) {
        IntSlots level{}, stars{};
        BoolSlots active{}, locked{};
        for (int k = 0; k < ChooseLevelDetailPageModel::kSlots; ++k) {
            const int a = ChooseLevelDetailPageModel::kSlots * p + k;
            // The offset a counts from 0 across pages. With 20 levels, slot 4 of page 1 has a = 19
            // and is the last one active; slot 5 has a = 20 and is hidden.
            active[k] = a + 1 <= levels;
            level[k] = begin + a;
            // The highest open level itself is playable: with 35 open, level 35 is unlocked and 36
            // is locked.
            locked[k] = open < begin + a;
        }
        list.push_back(CreateNewModel(p, level, active, locked, stars));
    }
    // The models were changed through the list reference, so the helper must be told before the
    // view can show them.
    view->Data->NotifyListChangedExternally(false);
}

OV_REGISTER_COMPONENT(LevelChooseDetailSceneEntry, [](ov::TypeBuilder<LevelChooseDetailSceneEntry>& t) {
    t.Field("uiLevelChooseDetailComp", &LevelChooseDetailSceneEntry::uiLevelChooseDetailComp)
        .Field("chooseLevelDetailPageView", &LevelChooseDetailSceneEntry::chooseLevelDetailPageView);
});
