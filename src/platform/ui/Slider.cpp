/*
 * Keeps a value within its limits and mirrors it in the anchors of the fill and the handle. A
 * press or drag becomes a fraction of the track, then a value, and goes through SetValue, which
 * clamps, moves the rectangles and then notifies. SyncVisuals repeats the clamping and placing
 * without notifying, which is how direct writes to the fields show up.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "scene/GameObject.h"
#include "ui/UILayout.h"
#include "templates/TypeRegistry.h"

namespace ov {

// The limits may be given in either order. Non-finite input becomes the lower limit before
// clamping, because std::clamp would let NaN through.
float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping, so dragging on past the end does not notify again. The new value is
    // stored before the event, so listeners that read the slider see it.
    if (v == value) return;
    value = v;
    UpdateRects();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateRects();
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero. Swapped limits work: from 10 to 0, the value 4 gives -6 /
    // -10 = 0.6.
    if (maxValue == minValue) return 0;
    return std::clamp((Clamp(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, std::clamp(t, 0.0f, 1.0f))); }

void Slider::OnCreate() {
    Selectable::OnCreate();
    // The base class has already tried the graphic on the slider's own object; the handle's
    // graphic is used only if that found none.
    if (!targetGraphic && handleRect) targetGraphic = handleRect->gameObject().GetComponent<Graphic>();
    UpdateRects();
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // pressed_ is set only by an accepted press, so a drag that began while the slider was not
    // interactable changes nothing.
    if (pressed_ && IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 screen) {
    // The track is the handle's parent (the handle then stays under the pointer), else the fill's.
    const GameObject* track = &gameObject();
    if (handleRect && handleRect->gameObject().Parent()) track = handleRect->gameObject().Parent();
    else if (fillRect && fillRect->gameObject().Parent()) track = fillRect->gameObject().Parent();
    UINodeState s;
    Vec2 p;
    if (!UILayout::StateOf(*track, s) || !s.geometry.ScreenToLocal(screen, p)) return;
    const Rect& r = s.geometry.local;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const float span = vertical ? r.h : r.w;
    if (span <= 0) return;
    // With a left edge of -100 and a span of 200, a pointer at 50 gives 0.75, or 0.25 when
    // reversed. Values outside 0 to 1 are clamped by SetNormalizedValue.
    float t = vertical ? (p.y - r.y) / span : (p.x - r.x) / span;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::UpdateRects() {
    const float t = NormalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Returns a reference to the component along the slider, so the anchors across it stay as they
    // were set.
    auto axis = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };
    if (RectTransform* fill = fillRect.Get()) {
        // At 0.25 the fill covers 0 to 0.25, or 0.75 to 1 when reversed, and the handle sits at
        // 0.25 or 0.75.
        axis(fill->anchorMin) = reversed ? 1 - t : 0;
        axis(fill->anchorMax) = reversed ? 1 : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1 - t : t;
        axis(handle->anchorMin) = at;
        axis(handle->anchorMax) = at;
    }
}

void Slider::SyncVisuals() {
    Selectable::SyncVisuals();
    value = Clamp(value);
    UpdateRects();
}

OV_REGISTER_COMPONENT(Slider, [](TypeBuilder<Slider>& t) {
    Selectable::DeclareFields(t);
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Enum("direction", &Slider::direction,
              {{"LeftToRight", Slider::Direction::LeftToRight},
               {"RightToLeft", Slider::Direction::RightToLeft},
               {"BottomToTop", Slider::Direction::BottomToTop},
               {"TopToBottom", Slider::Direction::TopToBottom}})
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
});

}  // namespace ov
