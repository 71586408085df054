#include "ui/ScrollArea.h"

#include <algorithm>

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "input/Input.h"
#include "ui/RectTransform.h"
#include "templates/TypeRegistry.h"

namespace ov {

float ScrollArea::MaxOffset() const {
    const RectTransform* view = gameObject().GetComponent<RectTransform>();
    const RectTransform* c = content.Get();
    if (!view || !c) return 0;
    return std::max(0.0f, c->RectSize().y - view->RectSize().y);
}

void ScrollArea::ScrollTo(float newOffset) {
    offset = std::clamp(newOffset, 0.0f, MaxOffset());
    if (RectTransform* c = content.Get()) c->anchoredPosition.y = offset;
}

void ScrollArea::OnDrag(const PointerEventData& e) {
    const RectTransform* view = gameObject().GetComponent<RectTransform>();
    if (!view) return;
    // Screen pixels to canvas units: the viewport's height on screen against its own.
    const float screenH = view->ScreenRect().h;
    const float scale = screenH > 0 ? view->RectSize().y / screenH : 1;
    if (e.pressPosition.x != pressedAt_.x || e.pressPosition.y != pressedAt_.y) {
        pressedAt_ = e.pressPosition;
        offsetAtPress_ = offset;
    }
    // Dragging up brings later content into view. (Not a press handler itself, so that a click
    // on a link inside still reaches the link.)
    ScrollTo(offsetAtPress_ + (e.pressPosition.y - e.position.y) * scale);
}

void ScrollArea::OnUpdate() {
    const Input* input = Engine::Get().Find<Input>();
    const RectTransform* view = gameObject().GetComponent<RectTransform>();
    if (!input || !view || input->WheelDelta() == 0) return;
    if (!view->ScreenRect().Contains(input->PointerPosition())) return;
    ScrollTo(offset - input->WheelDelta() * wheelStep);
}

OV_REGISTER_COMPONENT(ScrollArea, [](TypeBuilder<ScrollArea>& t) {
    t.Field("content", &ScrollArea::content).Field("offset", &ScrollArea::offset).Field("wheelStep", &ScrollArea::wheelStep);
});

}  // namespace ov
