#pragma once
// Pointer events of the UI. A component receives one by deriving from the matching interface
// besides Component (class UIStart : public ov::Component, public ov::IPointerDownHandler). The UI
// system sends each event to the topmost raycast target under the pointer, or to the nearest
// object above it whose enabled components handle that event.
#include "base/Math.h"

namespace ov {

class GameObject;

struct PointerEventData {
    /// Screen pixels, top-left origin.
    Vec2 position;
    /// Where the current press began.
    Vec2 pressPosition;
    /// The raycast target under the pointer (null over empty space).
    GameObject* hit = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

/// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

/// A release over the same object that took the press.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

/// Pointer moves while the press that began on this object is held.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace ov
