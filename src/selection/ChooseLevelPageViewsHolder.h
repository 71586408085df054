#pragma once
// The widgets of one chapter page on screen. Slot k lives at "Root/Item<k+1>" of the page
// template: the card button at "/Image", its two title texts at "/Image/TextTitleOutline" and
// "/Image/TextTitleOutline/TextTitle", the lock marker at "/ObjLock", the open look at "/Content".
#include <array>

#include "scene/GameObject.h"
#include "scene/Object.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/list/ListViewsHolder.h"
#include "selection/ChooseLevelPageModel.h"

class ChooseLevelPageViewsHolder : public ov::ListViewsHolder {
public:
    static constexpr int kSlots = ChooseLevelPageModel::kSlots;

    std::array<ov::Handle<ov::Text>, kSlots> titleOutlineArr;
    std::array<ov::Handle<ov::Text>, kSlots> titleArr;
    std::array<ov::Handle<ov::GameObject>, kSlots> itemTransArr;
    std::array<ov::Handle<ov::GameObject>, kSlots> lockTransArr;
    std::array<ov::Handle<ov::GameObject>, kSlots> contentTransArr;
    std::array<ov::Handle<ov::Button>, kSlots> btnArr;

    void CollectViews() override;
    void UpdateViews(const ChooseLevelPageModel& model);
};
