/*
 * Finds the widgets of a chapter page by path and writes a model into them. CollectViews stores
 * the handles that UpdateViews later uses for the titles, the visibility of each slot and its
 * locked or open look.
 */
#include "selection/ChooseLevelPageViewsHolder.h"

#include <string>

namespace {

void SetActive(const ov::Handle<ov::GameObject>& o, bool active) {
    if (ov::GameObject* g = o.Get()) g->SetActive(active);
}

}  // namespace

void ChooseLevelPageViewsHolder::CollectViews() {
    ov::ListViewsHolder::CollectViews();
    const ov::GameObject* r = root.Get();
    for (int k = 0; k < kSlots; ++k) {
        const std::string item = "Root/Item" + std::to_string(k + 1);
        titleOutlineArr[k] = FindAt<ov::Text>(r, item + "/Image/TextTitleOutline");
        // The title is a child of its outline text, so both must be given the same string to stay
        // aligned.
        titleArr[k] = FindAt<ov::Text>(r, item + "/Image/TextTitleOutline/TextTitle");
        itemTransArr[k] = FindAt(r, item);
        lockTransArr[k] = FindAt(r, item + "/ObjLock");
        contentTransArr[k] = FindAt(r, item + "/Content");
        btnArr[k] = FindAt<ov::Button>(r, item + "/Image");
    }
}

void ChooseLevelPageViewsHolder::UpdateViews(const ChooseLevelPageModel& model) {
    for (int k = 0; k < kSlots; ++k) {
        // A chapter from 1 to 30 reads "1-30". A slot past the table holds -1 twice and would read
        // "-1--1", but its item is hidden below.
        const std::string title = std::to_string(model.beginIndexArr[k]) + "-" + std::to_string(model.endIndexArr[k]);
        if (ov::Text* t = titleOutlineArr[k].Get()) t->text = title;
        if (ov::Text* t = titleArr[k].Get()) t->text = title;
        SetActive(itemTransArr[k], model.isItemActiveArr[k]);
        SetActive(lockTransArr[k], model.isLockActiveArr[k]);
        // The lock marker and the open content are opposites, so exactly one of them is switched
        // on.
        SetActive(contentTransArr[k], !model.isLockActiveArr[k]);
    }
}
