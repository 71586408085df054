#pragma once
// Turns the sprite shape on its object red when something collides with it; nothing resets it.
#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {
class SpriteShape;
}

class SpriteShapeEdge : public ov::Component {
    OV_COMPONENT(SpriteShapeEdge)
public:
    ov::Handle<ov::SpriteShape> SpriteSR;

protected:
    void OnStart() override;
    void OnContactBegin(const ov::Contact& contact) override;
};
