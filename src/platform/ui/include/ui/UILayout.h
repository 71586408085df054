#pragma once
// Layout of the UI trees: where each element lies, with what alpha, whether pointers may hit it,
// and the order in which canvases and their elements are drawn (the reverse is the hit order).
#include <vector>

#include "ui/UIGeometry.h"

namespace ov {

class Canvas;
class GameObject;
class Scene;

/// What an element inherits from above: its placement and the canvas groups and masks over it.
struct UINodeState {
    UIGeometry geometry;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    Canvas* rootCanvas = nullptr;
};

/// One element in draw order.
struct UIElement {
    GameObject* object = nullptr;
    UINodeState state;
};

class UILayout {
public:
    /// The state of any object under an enabled canvas; false when it is not under one.
    static bool StateOf(const GameObject& object, UINodeState& out);
    /// The screen-filling state of a root canvas.
    static UINodeState RootState(const Canvas& root);
    /// The state of CHILD inside a parent of state PARENT.
    static UINodeState ChildState(const UINodeState& parent, const GameObject& child);
    /// Every active element of every enabled canvas in draw order: canvases (and nested canvases
    /// that override sorting) by sortingOrder, ties in scene order; inside one, depth first in
    /// sibling order, so later siblings lie on top.
    static void Collect(const Scene& scene, std::vector<UIElement>& out);
};

}  // namespace ov
