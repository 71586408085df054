#pragma once
// A blended fill drawn straight into the frame's pixels. SDL's software renderer blends a fill
// one pixel at a time through its generic per-format code (about 1.7 ns a pixel), so a dimming
// over a phone-sized screen costs more than the rest of the frame; this loop leaves exactly the
// pixels SDL's would, at a fraction of the cost.
#include <SDL.h>

namespace ov {

class FrameFill {
public:
    /// Blends C (alpha 1-254) over AREA of FRAME, an ARGB8888 surface, as SDL's blended fill
    /// does: each channel d becomes d * (255 - a) / 255 + c * a / 255, alpha d * (255 - a) / 255 + a,
    /// each division rounded down. AREA is cut to the surface.
    static void Blend(SDL_Surface* frame, SDL_Rect area, SDL_Color c);

    /// Draws the blended fill DST of colour C on SDL's current target when that target is
    /// FRAME (the surface SDL's software renderer SDL draws the screen into) and the fill is one
    /// this loop draws the same (whole pixels, no scale, the whole frame as viewport); SDL's
    /// clip is kept. Returns false, having drawn nothing, when SDL must draw it.
    static bool Draw(SDL_Renderer* sdl, SDL_Surface* frame, const SDL_FRect& dst, SDL_Color c);
};

}  // namespace ov
