#pragma once
// The level list of one chapter: pages of fifteen level slots. The first click on an open level
// starts it and closes the selection and home screens; every later click on this instance is
// ignored.
#include <memory>
#include <string>

#include "templates/ComponentType.h"
#include "ui/list/ListDataHelper.h"
#include "selection/ChooseLevelDetailPageModel.h"
#include "selection/ChooseLevelDetailPageViewsHolder.h"
#include "selection/ChoosePageView.h"

class ChooseLevelDetailPageView : public ChoosePageView {
    OV_COMPONENT(ChooseLevelDetailPageView)
public:
    std::unique_ptr<ov::ListDataHelper<ChooseLevelDetailPageModel>> Data;
    /// Background sprites of an open and of a locked level slot.
    std::string bgDefault;
    std::string bgLock;
    /// Set by the first accepted level click.
    bool isClick = false;

    /// Creates Data, starts the list and opens the click gate; does nothing the second time.
    void StartList();
    /// Slot K of the page that HOLDER shows was clicked.
    void OnLevelClick(const ChooseLevelDetailPageViewsHolder& holder, int k);

protected:
    void OnStart() override { StartList(); }
    int PageCount() const override { return Data ? Data->Count() : 0; }
    std::unique_ptr<ov::ListViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(ov::ListViewsHolder& holder) override;
    /// The pages are shown again when the leaderboard's records of the chapter come in.
    void OnUpdate() override;

private:
    int recordsShown_ = -1;
};
