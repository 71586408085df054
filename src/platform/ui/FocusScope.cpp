/*
 * Registers a focus scope's settings under their field names; the component carries data only and
 * runs no logic itself.
 */
#include "ui/FocusScope.h"

#include "ui/Selectable.h"
#include "templates/TypeRegistry.h"

namespace ov {

OV_REGISTER_COMPONENT(FocusScope, [](TypeBuilder<FocusScope>& t) {
    t.Field("defaultSelection", &FocusScope::defaultSelection)
        .Field("cancelButton", &FocusScope::cancelButton)
        .Field("takesFocus", &FocusScope::takesFocus)
        .Field("blocksBelow", &FocusScope::blocksBelow);
});

}  // namespace ov
