#include "presentation/SpriteShapeEdge.h"

#include "render/SpriteShape.h"
#include "templates/TypeRegistry.h"

void SpriteShapeEdge::OnStart() { SpriteSR = gameObject().GetComponent<ov::SpriteShape>(); }

void SpriteShapeEdge::OnContactBegin(const ov::Contact&) {
    // `color` tints both fill and outline, so the whole shape shows the hit.
    if (ov::SpriteShape* shape = SpriteSR.Get()) shape->color = {1, 0, 0, 1};
}

OV_REGISTER_COMPONENT(SpriteShapeEdge, [](ov::TypeBuilder<SpriteShapeEdge>& t) {
    t.Field("SpriteSR", &SpriteShapeEdge::SpriteSR);
});
