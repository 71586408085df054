#pragma once
// The part of the screen a frame changes, worked out from its draw calls and those of the frame
// on screen, and the redrawing of only that part.
//
// The calls of both frames are matched in order (a call equal to one of the other frame, with
// the same texture, rectangle, tint and modes, draws the same pixels); the bounds of every call
// left unmatched, in either frame, are what changed. Outside them every pixel is made by the
// same calls in the same order, so it is what the screen already shows. Inside them the frame is
// drawn again, call by call, clipped to each rectangle.
#include <SDL.h>

#include <vector>

#include "render/DrawRecorder.h"

namespace ov {

class StaticLayer;

class FrameDiff {
public:
    /// Rectangles inside a WIDTH x HEIGHT screen holding every pixel NOW draws differently from
    /// BEFORE; empty when both draw the same frame. A change that cannot be placed (another
    /// clear colour, another clip) gives the whole screen.
    static std::vector<SDL_Rect> Changed(const std::vector<DrawCall>& before, const std::vector<DrawCall>& now,
                                         int width, int height);
    /// Draws CALLS (a whole frame, from its clear) again inside AREAS only, on SDL's target. When
    /// LAYER holds the first HELD calls, their pixels are copied from it instead.
    static void RedrawIn(SDL_Renderer* sdl, const std::vector<DrawCall>& calls, const std::vector<SDL_Rect>& areas,
                         const StaticLayer* layer = nullptr, size_t held = 0);
    /// The pixels a call may touch, a little generous (filtering, rounding), not clipped.
    static SDL_Rect Bounds(const DrawCall& call);
    /// Pixels of RECTS, those of overlaps counted twice.
    static long long Area(const std::vector<SDL_Rect>& rects);

    /// Beyond this many rectangles the closest are joined.
    static constexpr size_t kMaxRects = 16;
    /// Beyond twice as many (confetti over the screen: a rectangle a piece) joining them pair by
    /// pair would cost more than drawing: they are gathered on a grid of tiles this wide instead.
    static constexpr int kTile = 8;
};

}  // namespace ov
