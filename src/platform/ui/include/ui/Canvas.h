#pragma once
// A screen-space overlay canvas: the root of a UI tree, drawn over the world. Root canvases are
// drawn by sortingOrder (ties in scene order); a canvas nested inside another one is part of it
// unless overrideSorting gives it a layer of its own (drop-down lists use that to stay on top).
#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {

class Canvas : public Component {
    OV_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    /// Nested canvases only: draw this subtree as its own layer at sortingOrder.
    bool overrideSorting = false;

    /// The outermost enabled canvas at or above this one (this one when it is a root).
    Canvas* RootCanvas();
    bool IsRootCanvas();
};

}  // namespace ov
