#pragma once
// The editor screen's publishing: the Publish button starts proving the level on the table
// (MadeLevelPublish), the bar above the status line shows how far the search has got while the
// editor stays in hand, and the end says so: published, or refused with the piece outlined and
// the rule beside it (the editor's own check display) and what is missing on the bar. An edit
// while it runs drops it: what was being proven is no longer the level.
#include "scene/Component.h"
#include "templates/ComponentType.h"

class UIPublishBar : public ov::Component {
    OV_COMPONENT(UIPublishBar)
public:
    void OnPublish();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    /// The bar as the publication stands.
    void Show();
    /// Hands the refusal to the editor screen, which points at its piece.
    void PointAtRefusal();
};
