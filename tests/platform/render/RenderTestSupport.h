#pragma once
// The render fixture with a folder of test sprites: red and blue (20 x 20) and green_wide
// (40 x 20), written as PNG files through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/render/RenderFixture.h"

namespace ov::test {

/// A solid PNG, optionally with a border of another colour BORDER pixels wide.
inline void WritePng(const std::filesystem::path& file, int w, int h, Color fill, int border = 0,
                     Color borderColor = {}) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto map = [&](Color c) {
        return SDL_MapRGBA(s->format, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255));
    };
    SDL_FillRect(s, nullptr, map(border > 0 ? borderColor : fill));
    if (border > 0) {
        const SDL_Rect inner{border, border, w - 2 * border, h - 2 * border};
        SDL_FillRect(s, &inner, map(fill));
    }
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

class RenderFixture : public RenderFrameFixture {
protected:
    void WriteAssets() override {
        WritePng(assets / "Sprites/Test/red.png", 20, 20, kRed);
        WritePng(assets / "Sprites/Test/blue.png", 20, 20, kBlue);
        WritePng(assets / "Sprites/Test/green_wide.png", 40, 20, kGreen);
    }
};

}  // namespace ov::test
