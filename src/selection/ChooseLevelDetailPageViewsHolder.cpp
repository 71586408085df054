/*
 * Connects one page of the level list to its objects. CollectViews looks up the parts of all
 * fifteen slots by path and keeps them in arrays indexed by slot; UpdateViews then writes a page
 * model into them, and can do so repeatedly as the holder shows other pages or new records. Each
 * pass therefore sets both the shown and the hidden case.
 */
#include "selection/ChooseLevelDetailPageViewsHolder.h"

#include "core/OVUtility.h"

namespace {

// Skips a part that does not exist, so a template may leave out optional objects.
void SetActive(const ov::Handle<ov::GameObject>& o, bool active) {
    if (ov::GameObject* g = o.Get()) g->SetActive(active);
}

}  // namespace

void ChooseLevelDetailPageViewsHolder::CollectViews() {
    ov::ListViewsHolder::CollectViews();
    const ov::GameObject* r = root.Get();
    for (int k = 0; k < kSlots; ++k) {
        // Object names count from 1 and slots from 0: slot 0 is Root/Item1 and slot 14 is
        // Root/Item15.
        const std::string item = "Root/Item" + std::to_string(k + 1);
        lvTxtArr[k] = FindAt<ov::Text>(r, item + "/Image/lvTxt");
        itemTransArr[k] = FindAt(r, item);
        lockTransArr[k] = FindAt(r, item + "/ObjLock");
        btnArr[k] = FindAt<ov::Button>(r, item + "/Image");
        bgImageArr[k] = FindAt<ov::Image>(r, item + "/Image");
        starTransArr[k] = FindAt(r, item + "/ObjStar");
        star1TransArr[k] = FindAt(r, item + "/ObjStar/Star1");
        star2TransArr[k] = FindAt(r, item + "/ObjStar/Star2");
        star3TransArr[k] = FindAt(r, item + "/ObjStar/Star3");
        doneTransArr[k] = FindAt(r, item + "/Done");
        bestTxtArr[k] = FindAt<ov::Text>(r, item + "/Best");
        recordTransArr[k] = FindAt(r, item + "/Record");
        recordTxtArr[k] = FindAt<ov::Text>(r, item + "/Record/Time");
    }
}

void ChooseLevelDetailPageViewsHolder::UpdateViews(const ChooseLevelDetailPageModel& model,
                                                   const std::string& bgDefault, const std::string& bgLock,
                                                   const std::function<int(int)>& recordOf) {
    for (int k = 0; k < kSlots; ++k) {
        const bool locked = model.isLockActiveArr[k];
        SetActive(itemTransArr[k], model.isItemActiveArr[k]);
        SetActive(lockTransArr[k], locked);
        if (ov::Text* t = lvTxtArr[k].Get()) {
            t->text = std::to_string(model.lvIndexArr[k]);
            t->gameObject().SetActive(!locked);
        }
        if (ov::Image* bg = bgImageArr[k].Get()) bg->sprite = locked ? bgLock : bgDefault;
        // A finished level: its mark, and the best of its two records (a run without a shield
        // first, as that is the harder one).
        const int level = model.lvIndexArr[k];
        // Zero means no record. With 1200 unshielded and 900 shielded the result is 1200; the
        // shielded 900 is used only if the first is 0.
        const int best = OVUtility::GetRecord(level) != 0 ? OVUtility::GetRecord(level) : OVUtility::GetEasyRecord(level);
        // Locked slots and those past the chapter's end never count as finished, whatever record
        // their level number has.
        const bool finished = !locked && model.isItemActiveArr[k] && best != 0;
        SetActive(doneTransArr[k], finished);
        if (ov::Text* t = bestTxtArr[k].Get()) {
            t->text = finished ? OVUtility::FormatTime(best) : std::string();
            t->gameObject().SetActive(finished);
        }
        // The lookup runs only for an open, active slot and only if a function was given;
        // otherwise 0 hides the record.
        const int record = recordOf && !locked && model.isItemActiveArr[k] ? recordOf(level) : 0;
        SetActive(recordTransArr[k], record != 0);
        if (ov::Text* t = recordTxtArr[k].Get()) t->text = record != 0 ? OVUtility::FormatTime(record) : std::string();
    }
}
