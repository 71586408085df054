#pragma once
// A viewport that moves its content up and down under a drag or the mouse wheel (while the
// pointer is over it), clamped so the content never leaves a gap; pair it with a RectMask2D so
// only what lies inside shows. The content is anchored at the viewport's top edge and its height
// says how far it can scroll.
#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/PointerHandlers.h"

namespace ov {

class RectTransform;

class ScrollArea : public Component, public IDragHandler {
    OV_COMPONENT(ScrollArea)
public:
    Handle<RectTransform> content;
    /// How far the content is scrolled, in canvas units from the top.
    float offset = 0;

    /// The largest offset: content height minus viewport height, at least 0.
    float MaxOffset() const;
    void ScrollTo(float newOffset);

    /// Canvas units one wheel notch scrolls.
    float wheelStep = 60;

    void OnDrag(const PointerEventData& e) override;
    void OnUpdate() override;

private:
    // A drag is told by its press position; the offset follows the pointer from there.
    Vec2 pressedAt_{-1e9f, -1e9f};
    float offsetAtPress_ = 0;
};

}  // namespace ov
