#pragma once
// Clips the drawing and the pointer hits of its subtree to its own rectangle (scroll views).
#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {

class RectMask2D : public Component {
    OV_COMPONENT(RectMask2D)
};

}  // namespace ov
