#pragma once
// The widgets of one page of levels on screen. Slot k lives at "Root/Item<k+1>" of the page
// template: the level button and its background at "/Image", the number at "/Image/lvTxt", the
// lock marker at "/ObjLock" and the star group at "/ObjStar" with "/ObjStar/Star1" to "Star3";
// a finished level shows its mark at "/Done" and its best time at "/Best"; the leaderboard's
// record of an open level shows at "/Record", its time at "/Record/Time".
#include <array>
#include <functional>
#include <string>

#include "scene/GameObject.h"
#include "scene/Object.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/list/ListViewsHolder.h"
#include "selection/ChooseLevelDetailPageModel.h"

class ChooseLevelDetailPageViewsHolder : public ov::ListViewsHolder {
public:
    static constexpr int kSlots = ChooseLevelDetailPageModel::kSlots;

    std::array<ov::Handle<ov::Text>, kSlots> lvTxtArr;
    std::array<ov::Handle<ov::GameObject>, kSlots> itemTransArr;
    std::array<ov::Handle<ov::GameObject>, kSlots> lockTransArr;
    std::array<ov::Handle<ov::Button>, kSlots> btnArr;
    std::array<ov::Handle<ov::Image>, kSlots> bgImageArr;
    std::array<ov::Handle<ov::GameObject>, kSlots> starTransArr;
    std::array<ov::Handle<ov::GameObject>, kSlots> star1TransArr;
    std::array<ov::Handle<ov::GameObject>, kSlots> star2TransArr;
    std::array<ov::Handle<ov::GameObject>, kSlots> star3TransArr;
    std::array<ov::Handle<ov::GameObject>, kSlots> doneTransArr;
    std::array<ov::Handle<ov::Text>, kSlots> bestTxtArr;
    std::array<ov::Handle<ov::GameObject>, kSlots> recordTransArr;
    std::array<ov::Handle<ov::Text>, kSlots> recordTxtArr;

    void CollectViews() override;
    /// Shows MODEL, with the sprite BG_DEFAULT behind open levels and BG_LOCK behind locked ones.
    /// RECORDOF gives the leaderboard's record of a level in ticks (0: none known).
    void UpdateViews(const ChooseLevelDetailPageModel& model, const std::string& bgDefault, const std::string& bgLock,
                     const std::function<int(int)>& recordOf = {});
};
