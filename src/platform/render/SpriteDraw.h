#pragma once
// Drawing a sprite texture into a screen rectangle: plain, nine-sliced or tiled. Shared by the
// world sprites and the screen-space painter. Angles are degrees counter-clockwise on screen,
// about PIVOT, a point given relative to the rectangle's top-left corner.
//
// The software renderer pays for every blended or scaled pixel, so: an opaque texture drawn
// untinted is copied without blending; a texture drawn at its own size is copied pixel for
// pixel (nearest, no filter); a sprite is drawn from a raster made at its drawn size; and a
// nine-slice or a tiled area that is drawn the same way frame after frame is composed once into
// one texture and copied whole.
#include <cstdint>
#include <string>

#include "base/Math.h"
#include "render/SliceTable.h"

struct SDL_Renderer;

namespace ov {

struct SpriteImage;
class TextureCache;

struct Rgba8 {
    uint8_t r, g, b, a;
};
Rgba8 ToRgba8(Color c);

/// SPRITE from TEXTURES into DST, from the raster of the size it is drawn at (axis-aligned
/// rectangles are put on whole pixels for that); otherwise as DrawImage.
void DrawSprite(SDL_Renderer* sdl, TextureCache& textures, const std::string& sprite, Rect dst, Color tint,
                float angle, Vec2 pivot, bool flipX, bool flipY);

void DrawImage(SDL_Renderer* sdl, const SpriteImage& img, Rect dst, Color tint, float angle, Vec2 pivot,
               bool flipX, bool flipY);
/// BORDERS are in authored pixels; SCALE turns authored pixels into screen pixels. Borders that
/// do not fit in DST shrink in proportion.
void DrawImageSliced(SDL_Renderer* sdl, const SpriteImage& img, SliceBorders borders, float scale, Rect dst,
                     Color tint, float angle, Vec2 pivot);
/// As DrawImageSliced, composing the nine pieces of an unturned slice into one texture of
/// TEXTURES once it is drawn the same way again.
void DrawImageSliced(SDL_Renderer* sdl, TextureCache& textures, const SpriteImage& img, SliceBorders borders,
                     float scale, Rect dst, Color tint, float angle, Vec2 pivot);

/// IMG repeated at TILE screen pixels a copy from the bottom-left corner of DST; the copies at
/// the right and top edges are cut.
void DrawImageTiled(SDL_Renderer* sdl, const SpriteImage& img, Vec2 tile, Rect dst, Color tint, float angle,
                    Vec2 pivot);
/// As DrawImageTiled, composing the copies of an unturned area into one texture of TEXTURES once
/// it is drawn the same way again.
void DrawImageTiled(SDL_Renderer* sdl, TextureCache& textures, const SpriteImage& img, Vec2 tile, Rect dst,
                    Color tint, float angle, Vec2 pivot);

}  // namespace ov
