#pragma once
// Builds the chapter pages when the chapter screen starts: one model per page from the chapter
// table and the highest open level.
#include <array>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "selection/ChooseLevelPageModel.h"
#include "selection/ChooseLevelPageView.h"
#include "selection/UILevelChoose.h"

class LevelChooseSceneEntry : public ov::Component {
    OV_COMPONENT(LevelChooseSceneEntry)
public:
    using IntSlots = std::array<int, ChooseLevelPageModel::kSlots>;
    using BoolSlots = std::array<bool, ChooseLevelPageModel::kSlots>;

    ov::Handle<UILevelChoose> uiLevelChooseComp;
    ov::Handle<ChooseLevelPageView> chooseLevelPageView;

    static ChooseLevelPageModel CreateNewModel(int itemIndex, const IntSlots& beginIndexArr,
                                               const IntSlots& endIndexArr, const BoolSlots& isItemActiveArr,
                                               const BoolSlots& isLockActiveArr);
    /// Fills the page list with PAGE_COUNT pages and tells it.
    void OnItemCountChangeRequested(int pageCount);

protected:
    void OnStart() override;
};
