#pragma once
// Runs the UI: dispatches this frame's pointer events to the canvases (phase 1, after Input),
// keeps widget visuals in line with their state (phase 4) and draws every canvas through a
// Painter. Press and click go to the topmost raycast target under the pointer: canvases by
// sortingOrder, inside a canvas later siblings on top. The event goes to the nearest object at or
// above that target whose enabled components handle it (PointerHandlers.h).
#include <cstdint>
#include <string>
#include <vector>

#include "base/Math.h"
#include "scene/Object.h"
#include "engine/Subsystem.h"

namespace ov {

class Driver;
class GameObject;
class Input;
class Painter;
class Renderer;
class Selectable;
enum class NavKey;
struct PointerEvent;

class UISystem : public Subsystem {
public:
    UISystem();
    ~UISystem() override;

    void ProcessInput() override;
    void LateUpdate() override;

    /// Draws every active canvas, in layer order, through PAINTER.
    void Draw(Painter& painter);

    /// The topmost raycast target under a screen point, or null.
    GameObject* HitTest(Vec2 screen) const;
    /// The object a press at a screen point goes to: the pressed handler above the hit, else the
    /// click handler, else the hit itself; null over empty space.
    GameObject* EventTargetAt(Vec2 screen) const;
    /// For the driver: the screen centre of the element at PATH (into CENTRE) and the path of the
    /// object a tap there would reach; empty when the element is missing, inactive, not on a
    /// canvas, or nothing is under its centre.
    std::string ClickPath(const std::string& path, Vec2* centre) const;

    /// Dispatches one pointer event now (the input phase calls it for each event of the frame).
    void Dispatch(const PointerEvent& e);
    /// The object holding the current press, or null.
    GameObject* PressedObject() const;

    /// The widget that keys and controllers act on: kept while it stays reachable in the topmost
    /// focus scope that offers one, otherwise that scope's default. Null when none offers one.
    Selectable* Selected();
    /// Moves the focus to WIDGET (a screen starting on the open level, say); ignored when it is
    /// not reachable in the focused scope.
    void Select(Selectable* widget);
    /// Drawn after a key or controller press, hidden again by the next pointer press.
    bool FocusRingVisible() const { return ringVisible_; }
    /// Runs one navigation press now (the input phase calls it for each press of the frame).
    void Navigate(NavKey key);

    /// Adds the driver commands "click PATH", "key NAME", "pad NAME" and "focus".
    void RegisterDriverCommands(Driver& driver);

    /// The renderer's overlay order at which the canvases are drawn.
    static constexpr int kOverlayOrder = 0;

private:
    // The UI follows window resizes and draws itself as an overlay of whichever input and
    // renderer run; both are looked for again each frame, before anything is drawn.
    void HookInputAndRenderer();

    void DrawFocusRing(Painter& painter);
    /// Gives the typing to the selected text field, or takes it back when the focus moved off one.
    void FollowTextFocus();
    /// Canvas units an arrow scrolls a text that has no widget that way.
    static constexpr float kKeyScrollStep = 120;

    Handle<GameObject> press_;
    Handle<Selectable> selected_;
    bool ringVisible_ = false;
    int followPending_ = 0;  // frames left to hand the typing to a field that a press brought up
    Handle<GameObject> drag_;
    bool pressing_ = false;
    Vec2 pressPosition_{};
    Input* hookedInput_ = nullptr;
    Renderer* hookedRenderer_ = nullptr;
    uint64_t overlayId_ = 0;
    std::vector<Handle<Selectable>> syncing_;  // kept between frames for its capacity
};

}  // namespace ov
