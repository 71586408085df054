#include "render/SpriteDraw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "render/TextureCache.h"

namespace ov {

Rgba8 ToRgba8(Color c) {
    auto k = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {k(c.r), k(c.g), k(c.b), k(c.a)};
}

namespace {

void Tint(SDL_Texture* t, Color c) {
    const Rgba8 k = ToRgba8(c);
    SDL_SetTextureColorMod(t, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(t, k.a);
}

void Copy(SDL_Renderer* sdl, SDL_Texture* t, const SDL_Rect* src, Rect dst, float angle, Vec2 pivot,
          SDL_RendererFlip flip) {
    const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(sdl, t, src, &d);
        return;
    }
    const SDL_FPoint centre{pivot.x, pivot.y};
    // SDL turns clockwise on screen; our angles turn the other way, as the world's do.
    SDL_RenderCopyExF(sdl, t, src, &d, -angle, &centre, flip);
}

}  // namespace

void DrawImage(SDL_Renderer* sdl, const SpriteImage& img, Rect dst, Color tint, float angle, Vec2 pivot, bool flipX,
               bool flipY) {
    if (!img.texture || dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    Tint(img.texture, tint);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    Copy(sdl, img.texture, nullptr, dst, angle, pivot, static_cast<SDL_RendererFlip>(flip));
}

void DrawImageSliced(SDL_Renderer* sdl, const SpriteImage& img, SliceBorders borders, float scale, Rect dst,
                     Color tint, float angle, Vec2 pivot) {
    if (!img.texture || dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    Tint(img.texture, tint);
    const float texPerNative = img.native.x > 0 ? img.width / img.native.x : 1.0f;
    // Texture columns and rows of the slices, clamped so that broken borders never cross.
    auto texCut = [&](float native, int size) {
        return std::clamp(static_cast<int>(std::lround(native * texPerNative)), 0, size);
    };
    int sl = texCut(borders[0], img.width), sr = texCut(borders[2], img.width);
    int st = texCut(borders[1], img.height), sb = texCut(borders[3], img.height);
    if (sl + sr > img.width) sr = img.width - sl;
    if (st + sb > img.height) sb = img.height - st;
    const int sx[4] = {0, sl, img.width - sr, img.width};
    const int sy[4] = {0, st, img.height - sb, img.height};

    float l = borders[0] * scale, r = borders[2] * scale, t = borders[1] * scale, b = borders[3] * scale;
    if (l + r > dst.w && l + r > 0) {
        const float k = dst.w / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > dst.h && t + b > 0) {
        const float k = dst.h / (t + b);
        t *= k;
        b *= k;
    }
    float dx[4] = {dst.x, dst.x + l, dst.x + dst.w - r, dst.x + dst.w};
    float dy[4] = {dst.y, dst.y + t, dst.y + dst.h - b, dst.y + dst.h};
    if (angle == 0) {
        // Pieces rounded to pixels one by one would overlap or leave a gap: a seam. Shared cuts
        // on whole pixels keep them edge to edge.
        for (float& v : dx) v = std::round(v);
        for (float& v : dy) v = std::round(v);
    }
    const Vec2 pivotAbs{dst.x + pivot.x, dst.y + pivot.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const Rect piece{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w <= 0 || src.h <= 0 || piece.w <= 0 || piece.h <= 0) continue;
            Copy(sdl, img.texture, &src, piece, angle, {pivotAbs.x - piece.x, pivotAbs.y - piece.y}, SDL_FLIP_NONE);
        }
    }
}

void DrawImageTiled(SDL_Renderer* sdl, const SpriteImage& img, Vec2 tile, Rect dst, Color tint, float angle,
                    Vec2 pivot) {
    if (!img.texture || dst.w <= 0 || dst.h <= 0 || tint.a <= 0 || tile.x < 0.5f || tile.y < 0.5f) return;
    const int nx = static_cast<int>(std::ceil(dst.w / tile.x - 1e-4f));
    const int ny = static_cast<int>(std::ceil(dst.h / tile.y - 1e-4f));
    // Sub-pixel tiles over a huge area would be millions of copies of nothing visible.
    if (static_cast<long long>(nx) * ny > 16384) return;
    Tint(img.texture, tint);
    const Vec2 pivotAbs{dst.x + pivot.x, dst.y + pivot.y};
    auto snap = [angle](float v) { return angle == 0 ? std::round(v) : v; };
    const float right = dst.x + dst.w, bottom = dst.y + dst.h;
    for (int j = 0; j < ny; ++j) {
        const float y1 = snap(bottom - j * tile.y);
        const float y0 = snap(std::max(dst.y, bottom - (j + 1) * tile.y));
        const float fracY = std::min(1.0f, (bottom - j * tile.y - std::max(dst.y, bottom - (j + 1) * tile.y)) / tile.y);
        for (int i = 0; i < nx; ++i) {
            const float x0 = snap(dst.x + i * tile.x);
            const float x1 = snap(std::min(right, dst.x + (i + 1) * tile.x));
            const float fracX = std::min(1.0f, (std::min(right, dst.x + (i + 1) * tile.x) - (dst.x + i * tile.x)) / tile.x);
            if (x1 <= x0 || y1 <= y0) continue;
            // A cut copy shows its left part and its bottom part.
            const int sw = std::max(1, static_cast<int>(std::lround(img.width * fracX)));
            const int sh = std::max(1, static_cast<int>(std::lround(img.height * fracY)));
            const SDL_Rect src{0, img.height - sh, sw, sh};
            Copy(sdl, img.texture, &src, {x0, y0, x1 - x0, y1 - y0}, angle, {pivotAbs.x - x0, pivotAbs.y - y0},
                 SDL_FLIP_NONE);
        }
    }
}

}  // namespace ov
