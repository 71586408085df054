#pragma once
// What world drawables get while the renderer draws one frame: the SDL renderer, the sprite
// textures and the camera's mapping. Only render/ code includes this header.
#include <string>

#include "base/Math.h"
#include "render/WorldView.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace ov {

class SliceTable;
class TextureCache;

class RenderContext {
public:
    RenderContext(SDL_Renderer* sdl, TextureCache& textures, SliceTable& slices, WorldView view)
        : sdl_(sdl), textures_(textures), slices_(slices), view_(view) {}

    SDL_Renderer* sdl() const { return sdl_; }
    TextureCache& textures() const { return textures_; }
    SliceTable& slices() const { return slices_; }
    const WorldView& view() const { return view_; }

private:
    SDL_Renderer* sdl_;
    TextureCache& textures_;
    SliceTable& slices_;
    WorldView view_;
};

}  // namespace ov
