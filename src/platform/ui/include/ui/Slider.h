#pragma once
// A value between minValue and maxValue shown by a fill rectangle and a handle; pressing or
// dragging along it sets the value from the pointer. Writing value directly shows on the next
// frame without telling the listeners; SetValue tells them when the value changed.
#include "templates/ComponentType.h"
#include "ui/RectTransform.h"
#include "ui/Selectable.h"
#include "ui/UIEvent.h"

namespace ov {

class Slider : public Selectable, public IDragHandler {
    OV_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    /// Its anchors are set to cover the filled part of its parent.
    Handle<RectTransform> fillRect;
    /// Its anchors are set to the value's place in its parent; dragging maps over that parent.
    Handle<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as a fraction of the range, 0 to 1.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void SyncVisuals() override;

protected:
    void OnCreate() override;

private:
    float Clamp(float v) const;
    void SetFromPointer(Vec2 screen);
    void UpdateRects();
};

}  // namespace ov
