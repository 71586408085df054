/*
 * Registers the fields of a canvas group by name and adds no behaviour of its own.
 */
#include "ui/CanvasGroup.h"
#include "templates/TypeRegistry.h"

namespace ov {

OV_REGISTER_COMPONENT(CanvasGroup, [](TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
});

}  // namespace ov
