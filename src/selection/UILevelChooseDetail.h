#pragma once
// The level selection screen of one chapter: its close button and the request that tells the
// page builder how many pages of fifteen levels the chapter needs.
#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/Button.h"
#include "ui/UIEvent.h"

class UILevelChooseDetail : public ov::Component {
    OV_COMPONENT(UILevelChooseDetail)
public:
    static constexpr int kLevelsPerPage = 15;

    ov::Handle<ov::Button> closeBtn;
    ov::UIEvent<int> ItemCountChangeRequested;

    /// Raises ItemCountChangeRequested with ceil((endIndex + 1 - beginIndex) / 15) when anyone listens.
    void RequestChangeItemCountToSpecified();
    void OnCloseClick();

protected:
    void OnStart() override;
};
