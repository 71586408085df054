#pragma once
// The chapter list: pages of six chapter slots. A click on an open chapter stores its level range
// in the game manager and opens the level list of that chapter above this screen.
#include <memory>

#include "templates/ComponentType.h"
#include "ui/list/ListDataHelper.h"
#include "selection/ChooseLevelPageModel.h"
#include "selection/ChooseLevelPageViewsHolder.h"
#include "selection/ChoosePageView.h"

class ChooseLevelPageView : public ChoosePageView {
    OV_COMPONENT(ChooseLevelPageView)
public:
    /// The page models in page order; exists once the list has started.
    std::unique_ptr<ov::ListDataHelper<ChooseLevelPageModel>> Data;

    /// Creates Data and starts the list; does nothing the second time. The list's own start calls
    /// it, and so does the page builder if it happens to start first.
    void StartList();
    /// Slot K of the page that HOLDER shows was clicked.
    void OnChapterClick(const ChooseLevelPageViewsHolder& holder, int k);

protected:
    void OnStart() override { StartList(); }
    int PageCount() const override { return Data ? Data->Count() : 0; }
    bool RightArrowShown(int index) const override;
    std::unique_ptr<ov::ListViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(ov::ListViewsHolder& holder) override;
};
