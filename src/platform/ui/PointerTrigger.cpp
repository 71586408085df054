/*
 * Registers the three listener lists as fields; the header's handlers invoke them directly,
 * without passing on the event data.
 */
#include "ui/PointerTrigger.h"
#include "templates/TypeRegistry.h"

namespace ov {

OV_REGISTER_COMPONENT(PointerTrigger, [](TypeBuilder<PointerTrigger>& t) {
    t.Field("onPointerDown", &PointerTrigger::onPointerDown)
        .Field("onPointerUp", &PointerTrigger::onPointerUp)
        .Field("onPointerClick", &PointerTrigger::onPointerClick);
});

}  // namespace ov
