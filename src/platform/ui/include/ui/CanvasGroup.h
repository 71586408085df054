#pragma once
// Settings for a whole subtree: its alpha multiplies everything drawn below it, interactable false
// disables its widgets, blocksRaycasts false makes it transparent to pointers.
#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {

class CanvasGroup : public Component {
    OV_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Stops the groups above from affecting this subtree.
    bool ignoreParentGroups = false;
};

}  // namespace ov
