#pragma once
// Drawing a sprite texture into a screen rectangle: plain, or nine-sliced. Shared by the world
// sprites and the screen-space painter. Angles are degrees counter-clockwise on screen, about
// PIVOT, a point given relative to the rectangle's top-left corner.
#include <cstdint>

#include "base/Math.h"
#include "render/SliceTable.h"

struct SDL_Renderer;

namespace ov {

struct SpriteImage;

struct Rgba8 {
    uint8_t r, g, b, a;
};
Rgba8 ToRgba8(Color c);

void DrawImage(SDL_Renderer* sdl, const SpriteImage& img, Rect dst, Color tint, float angle, Vec2 pivot,
               bool flipX, bool flipY);
/// BORDERS are in authored pixels; SCALE turns authored pixels into screen pixels. Borders that
/// do not fit in DST shrink in proportion.
void DrawImageSliced(SDL_Renderer* sdl, const SpriteImage& img, SliceBorders borders, float scale, Rect dst,
                     Color tint, float angle, Vec2 pivot);

/// IMG repeated at TILE screen pixels a copy from the bottom-left corner of DST; the copies at
/// the right and top edges are cut.
void DrawImageTiled(SDL_Renderer* sdl, const SpriteImage& img, Vec2 tile, Rect dst, Color tint, float angle,
                    Vec2 pivot);

}  // namespace ov
