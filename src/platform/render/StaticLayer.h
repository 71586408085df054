#pragma once
// The bottom of the world's picture that stays the same from frame to frame (the backdrop, the
// clouds, the walls of the section on screen), composed once into a screen-sized texture and
// copied whole, unblended, while it stays the same; the rest of the frame is drawn over it call
// by call.
//
// It works on the world's draw calls of each frame (see DrawRecorder), not on the scene: the
// run of calls at the start of the frame that equals the previous two frames' is what the
// picture holds, so whatever changes (a moving bird, the camera's move to the next section, a
// sprite's new tint) simply ends the run there. The picture is made only once the run has held
// for two frames, so a camera on the move never composes.
#include <cstdint>
#include <vector>

#include "render/DrawRecorder.h"

namespace ov {

class StaticLayer {
public:
    StaticLayer() = default;
    ~StaticLayer();
    StaticLayer(const StaticLayer&) = delete;
    StaticLayer& operator=(const StaticLayer&) = delete;

    /// Draws CALLS, this frame's world calls starting with the clear, on SDL's current target
    /// of WIDTH x HEIGHT pixels. TEXTURES is the texture cache's generation: when it changes,
    /// the picture is dropped. A recorder attached meanwhile gets every call, as if drawn one by one.
    void Draw(SDL_Renderer* sdl, const std::vector<DrawCall>& calls, int width, int height, uint64_t textures);
    /// Drops the picture (a new SDL renderer, a new frame size).
    void Reset();
    /// How many of the first CALLS the picture holds (0: none, or another picture), for a frame
    /// of TEXTURES' generation drawn in part: their pixels can be copied from it.
    size_t Holds(const std::vector<DrawCall>& calls, uint64_t textures) const;
    /// Copies AREA of the picture to the same place of SDL's target, unblended.
    void CopyArea(SDL_Renderer* sdl, const SDL_Rect& area) const;
    /// How many of the last frame's calls came from the picture (tests).
    size_t ComposedCalls() const { return picture_ ? composed_.size() : 0; }

    static bool Same(const DrawCall& a, const DrawCall& b);
    /// Whether CALLS[I], a clear or an opaque fill, is of no use in AREA: an unblended straight
    /// copy over all of it comes next (after clips that leave it whole, opaque fills over it).
    static bool Hidden(const std::vector<DrawCall>& calls, size_t i, const SDL_Rect& area);
    /// Draws CALL on SDL's target; a blended fill on FRAME, the surface SDL draws the screen
    /// into (when known), is blended there by FrameFill.
    static void Replay(SDL_Renderer* sdl, const DrawCall& call, SDL_Surface* frame = nullptr);
    /// The surface SDL's software renderer draws the screen into, or null (another renderer).
    void SetFrame(SDL_Surface* frame) { frame_ = frame; }
    SDL_Surface* Frame() const { return frame_; }

private:
    bool Compose(SDL_Renderer* sdl, const std::vector<DrawCall>& calls, size_t count, int width, int height);

    SDL_Texture* picture_ = nullptr;
    SDL_Surface* frame_ = nullptr;
    int width_ = 0, height_ = 0;
    uint64_t generation_ = 0;
    std::vector<DrawCall> composed_;  // the calls the picture holds
    std::vector<DrawCall> last_;      // the previous frame's calls
    size_t lastCommon_ = 0;           // how many of them the frame before had too
};

}  // namespace ov
