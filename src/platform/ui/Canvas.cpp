/*
 * Finds the canvas that heads a UI tree and registers the canvas fields.
 */
#include "ui/Canvas.h"

#include "scene/GameObject.h"
#include "templates/TypeRegistry.h"

namespace ov {

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // Climbs to the very top, so the last enabled canvas met wins.
    for (GameObject* o = gameObject().Parent(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    return root;
}

bool Canvas::IsRootCanvas() { return RootCanvas() == this; }

OV_REGISTER_COMPONENT(Canvas, [](TypeBuilder<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder).Field("overrideSorting", &Canvas::overrideSorting);
});

}  // namespace ov
