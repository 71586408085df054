#pragma once
// The chapter selection screen: its home button, the number of chapters, and the request that
// tells the page builder how many pages to make.
#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/Button.h"
#include "ui/UIEvent.h"

class UILevelChoose : public ov::Component {
    OV_COMPONENT(UILevelChoose)
public:
    static constexpr int kChaptersPerPage = 6;

    ov::Handle<ov::Button> goHomeBtn;
    int totalItem;
    /// Raised with a page count by RequestChangeItemCountToSpecified.
    ov::UIEvent<int> ItemCountChangeRequested;

    UILevelChoose();

    /// Raises ItemCountChangeRequested with ceil(totalItem / 6) when anyone listens.
    void RequestChangeItemCountToSpecified();
    void OnGoHomeClick();
    int GetTotalItem() const { return totalItem; }

protected:
    void OnStart() override;
};
