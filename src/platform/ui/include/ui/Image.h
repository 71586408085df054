#pragma once
// A sprite (or, without one, a plain rectangle of its colour) filling its rectangle. Sliced
// images keep the sprite's borders at their authored size times the canvas scale and stretch the
// middle (nine-slice panels and buttons).
#include <string>

#include "templates/ComponentType.h"
#include "ui/Graphic.h"

namespace ov {

class Image : public Graphic {
    OV_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced };

    /// Resource path ("Sprites/UI/panel"); empty draws a rectangle of color.
    std::string sprite;
    Type type = Type::Simple;
    /// Simple images only: fit the sprite's aspect ratio inside the rectangle, centred.
    bool preserveAspect = false;
    /// Drawn instead of sprite while set (sprite-swap transitions); not saved.
    std::string overrideSprite;

    const std::string& ActiveSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
    void Draw(Painter& painter, const UIDrawContext& ctx) override;
};

}  // namespace ov
