#pragma once
// Builds the level pages of the chosen chapter when the level screen starts, from the game
// manager's beginIndex, endIndex and the highest open level.
#include <array>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "selection/ChooseLevelDetailPageModel.h"
#include "selection/ChooseLevelDetailPageView.h"
#include "selection/UILevelChooseDetail.h"

class LevelChooseDetailSceneEntry : public ov::Component {
    OV_COMPONENT(LevelChooseDetailSceneEntry)
public:
    using IntSlots = std::array<int, ChooseLevelDetailPageModel::kSlots>;
    using BoolSlots = std::array<bool, ChooseLevelDetailPageModel::kSlots>;

    ov::Handle<UILevelChooseDetail> uiLevelChooseDetailComp;
    ov::Handle<ChooseLevelDetailPageView> chooseLevelDetailPageView;

    static ChooseLevelDetailPageModel CreateNewModel(int itemIndex, const IntSlots& lvIndexArr,
                                                     const BoolSlots& isItemActiveArr,
                                                     const BoolSlots& isLockActiveArr, const IntSlots& starCountArr);
    /// Fills the page list with PAGE_COUNT pages of the chapter and tells it.
    void OnItemCountChangeRequested(int pageCount);

protected:
    void OnStart() override;
};
