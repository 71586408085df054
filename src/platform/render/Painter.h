#pragma once
// Screen-space drawing for everything drawn over the world (canvases, debug overlays). The
// renderer implements it; the UI kit draws through it, so the UI model never sees SDL.
// Coordinates are pixels from the top-left corner of the window.
#include <optional>
#include <string>

#include "base/Math.h"

namespace ov {

struct TextStyle;

class Painter {
public:
    virtual ~Painter() = default;
    virtual Vec2 ScreenSize() const = 0;
    virtual void FillRect(Rect r, Color c) = 0;
    /// A sprite by resource path ("Sprites/UI/panel") stretched into DST, tinted, turned about
    /// the centre of DST by ANGLE degrees (counter-clockwise on screen).
    virtual void DrawSprite(const std::string& sprite, Rect dst, Color tint, float angle = 0, bool flipX = false,
                            bool flipY = false) = 0;
    /// A sprite drawn nine-sliced into DST; its borders come from the sprite's slice data, scaled.
    virtual void DrawSpriteSliced(const std::string& sprite, Rect dst, Color tint, float borderScale = 1) = 0;
    /// Text laid out inside BOX with STYLE (alignment, wrapping, outline); ALPHA multiplies it.
    virtual void DrawText(const std::string& utf8, const TextStyle& style, Rect box, float alpha = 1) = 0;
    virtual void DrawLine(Vec2 a, Vec2 b, Color c, float width = 1) = 0;
    /// Restricts drawing to a rectangle (scroll views), or lifts the restriction.
    virtual void SetClip(std::optional<Rect> clip) = 0;
    /// Pixel size of a sprite as authored, or (0, 0) when it cannot be loaded.
    virtual Vec2 SpriteSize(const std::string& sprite) = 0;
};

}  // namespace ov
