/*
 * Turns sprite images into SDL copies: whole, cut into nine slices, or repeated as tiles. Upright
 * slices and tiles are first offered to the texture cache as one composed picture; if that gives
 * nothing, or the image is turned, the pieces are copied one by one. Tint, blend mode and scale
 * mode live on the texture, which other draws share, so every draw sets them before copying. All
 * copies end in Copy, which also notes them with DrawRecorder.
 */
#include "render/SpriteDraw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "render/DrawRecorder.h"
#include "render/TextureCache.h"

namespace ov {

// Clamping comes before the conversion because a byte would wrap: 1.2 would give 306 and end as
// 50. Halves round up, so 0.5 becomes 128.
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

/// Blending only where it can change a pixel; filtering only where the copy is scaled or turned.
void ChooseModes(const SpriteImage& img, Color tint, int dstW, int dstH, bool turned) {
    // The test uses the rounded alpha, so a tint of 0.999 becomes 255 and counts as opaque.
    const bool blend = !img.opaque || ToRgba8(tint).a < 255;
    SDL_SetTextureBlendMode(img.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const bool sameSize = dstW == img.width && dstH == img.height && !turned;
    SDL_SetTextureScaleMode(img.texture, sameSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void Copy(SDL_Renderer* sdl, SDL_Texture* t, const SDL_Rect* src, Rect dst, float angle, Vec2 pivot,
          SDL_RendererFlip flip) {
    const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        if (!DrawRecorder::OnlyNoting()) SDL_RenderCopyF(sdl, t, src, &d);
        DrawRecorder::NoteCopy(t, src, d, 0, nullptr, flip);
        return;
    }
    // SDL takes the centre relative to the corner of the destination, as pivot already is.
    const SDL_FPoint centre{pivot.x, pivot.y};
    // SDL turns clockwise on screen; our angles turn the other way, as the world's do.
    if (!DrawRecorder::OnlyNoting()) SDL_RenderCopyExF(sdl, t, src, &d, -angle, &centre, flip);
    DrawRecorder::NoteCopy(t, src, d, -angle, &centre, flip);
}

/// DST on whole pixels, its edges rounded (so neighbours stay edge to edge).
Rect Snapped(Rect dst) {
    // An area from 10.4 to 15.7 becomes 10 to 16, and a neighbour starting at 15.7 also starts at
    // 16. Rounding the width 5.3 alone would end it at 15 and leave a gap. A very thin area can
    // come out with width zero.
    const float x0 = std::round(dst.x), y0 = std::round(dst.y);
    return {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
}

// Values count in thousandths, so 1.25 is written as 1250 and differences well below a thousandth
// share a key. The texture's address stands for the image.
std::string Key(const char* kind, const SpriteImage& img, std::initializer_list<float> values) {
    std::string key(kind);
    key += std::to_string(reinterpret_cast<uintptr_t>(img.texture));
    for (float v : values) {
        key += ':';
        key += std::to_string(std::lround(v * 1000));
    }
    return key;
}

}  // namespace

void DrawSprite(SDL_Renderer* sdl, TextureCache& textures, const std::string& sprite, Rect dst, Color tint,
                float angle, Vec2 pivot, bool flipX, bool flipY) {
    if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    // Only upright sprites are snapped; a turned one keeps its exact position and size.
    if (angle == 0) {
        const Rect whole = Snapped(dst);
        if (whole.w < 1 || whole.h < 1) return;
        // Keeps the pivot at the same screen point: if x goes from 10.4 to 10, a pivot of 5
        // becomes 5.4, and both lie at 15.4.
        pivot = {pivot.x + dst.x - whole.x, pivot.y + dst.y - whole.y};
        dst = whole;
    }
    // A turned sprite has not been snapped and may round to zero here, hence the minimum of one
    // pixel.
    const int w = std::max(1, static_cast<int>(std::lround(dst.w))), h = std::max(1, static_cast<int>(std::lround(dst.h)));
    if (const SpriteImage* img = textures.GetSized(sprite, w, h))
        DrawImage(sdl, *img, dst, tint, angle, pivot, flipX, flipY);
}

void DrawImage(SDL_Renderer* sdl, const SpriteImage& img, Rect dst, Color tint, float angle, Vec2 pivot, bool flipX,
               bool flipY) {
    if (!img.texture || dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    Tint(img.texture, tint);
    ChooseModes(img, tint, static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h)), angle != 0);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    Copy(sdl, img.texture, nullptr, dst, angle, pivot, static_cast<SDL_RendererFlip>(flip));
}

namespace {

/// The nine pieces of a slice: source rectangles in the texture and screen rectangles.
struct SlicePieces {
    // src and dst run in parallel; only the first count entries of each are filled.
    SDL_Rect src[9];
    Rect dst[9];
    int count = 0;
};

SlicePieces CutSlices(const SpriteImage& img, SliceBorders borders, float scale, Rect dst, bool onPixels) {
    // Borders are in authored pixels, while the texture may have another resolution. With 200
    // texels for 100 authored pixels, a border of 12 is cut at 24. The ratio of the widths serves
    // the rows too.
    const float texPerNative = img.native.x > 0 ? img.width / img.native.x : 1.0f;
    // Texture columns and rows of the slices, clamped so that broken borders never cross.
    auto texCut = [&](float native, int size) {
        return std::clamp(static_cast<int>(std::lround(native * texPerNative)), 0, size);
    };
    int sl = texCut(borders[0], img.width), sr = texCut(borders[2], img.width);
    int st = texCut(borders[1], img.height), sb = texCut(borders[3], img.height);
    // Left and top win when borders are too large: with a width of 20, cuts of 15 and 10 become 15
    // and 5, leaving no middle column.
    if (sl + sr > img.width) sr = img.width - sl;
    if (st + sb > img.height) sb = img.height - st;
    const int sx[4] = {0, sl, img.width - sr, img.width};
    const int sy[4] = {0, st, img.height - sb, img.height};

    float l = borders[0] * scale, r = borders[2] * scale, t = borders[1] * scale, b = borders[3] * scale;
    // Borders wider than the area shrink in proportion: 30 and 30 in a width of 40 become 20 and
    // 20. Without this the columns would cross.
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
    if (onPixels) {
        // Pieces rounded to pixels one by one would overlap or leave a gap: a seam. Shared cuts
        // on whole pixels keep them edge to edge.
        for (float& v : dx) v = std::round(v);
        for (float& v : dy) v = std::round(v);
    }
    SlicePieces out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const Rect piece{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // Pieces without area are left out, so a sprite with zero borders yields just its
            // centre piece.
            if (src.w <= 0 || src.h <= 0 || piece.w <= 0 || piece.h <= 0) continue;
            out.src[out.count] = src;
            out.dst[out.count] = piece;
            ++out.count;
        }
    }
    return out;
}

void CopyPiece(SDL_Renderer* sdl, SDL_Texture* t, const SDL_Rect& src, Rect piece, float angle, Vec2 pivot) {
    // Decided for each piece, since corners may be copied at their own size while edges and centre
    // are stretched.
    const bool sameSize = std::lround(piece.w) == src.w && std::lround(piece.h) == src.h;
    SDL_SetTextureScaleMode(t, sameSize && angle == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    Copy(sdl, t, &src, piece, angle, pivot, SDL_FLIP_NONE);
}

/// The copies of a tiled area: source rectangles (a cut copy shows its left part and its
/// bottom part) and screen rectangles. Empty when the tiles are too small to be worth drawing.
std::vector<std::pair<SDL_Rect, Rect>> CutTiles(const SpriteImage& img, Vec2 tile, Rect dst, bool onPixels) {
    std::vector<std::pair<SDL_Rect, Rect>> out;
    // The small subtraction keeps a float error from adding an empty column: a quotient of 3.00001
    // still gives 3, while 2.5 gives 3 with the last one cut.
    const int nx = static_cast<int>(std::ceil(dst.w / tile.x - 1e-4f));
    const int ny = static_cast<int>(std::ceil(dst.h / tile.y - 1e-4f));
    // Sub-pixel tiles over a huge area would be millions of copies of nothing visible.
    if (static_cast<long long>(nx) * ny > 16384) return out;
    auto snap = [onPixels](float v) { return onPixels ? std::round(v) : v; };
    const float right = dst.x + dst.w, bottom = dst.y + dst.h;
    for (int j = 0; j < ny; ++j) {
        // Rows count upward from the bottom edge. With tiles of 100 in a height of 250, they cover
        // 150 to 250, 50 to 150 and 0 to 50, so the cut row is at the top.
        const float y1 = snap(bottom - j * tile.y);
        const float y0 = snap(std::max(dst.y, bottom - (j + 1) * tile.y));
        const float fracY = std::min(1.0f, (bottom - j * tile.y - std::max(dst.y, bottom - (j + 1) * tile.y)) / tile.y);
        for (int i = 0; i < nx; ++i) {
            const float x0 = snap(dst.x + i * tile.x);
            const float x1 = snap(std::min(right, dst.x + (i + 1) * tile.x));
            // The fraction comes from the unrounded edges, so snapping does not change how much of
            // the image is shown. With tiles of 100 in a width of 250, the third column gets 0.5,
            // or 32 of 64 texels.
            const float fracX = std::min(1.0f, (std::min(right, dst.x + (i + 1) * tile.x) - (dst.x + i * tile.x)) / tile.x);
            if (x1 <= x0 || y1 <= y0) continue;
            // Even a thin sliver needs one texel to copy from.
            const int sw = std::max(1, static_cast<int>(std::lround(img.width * fracX)));
            const int sh = std::max(1, static_cast<int>(std::lround(img.height * fracY)));
            // The source starts at height minus sh because a cut row loses its top: half of 64
            // rows starts at row 32.
            out.push_back({SDL_Rect{0, img.height - sh, sw, sh}, Rect{x0, y0, x1 - x0, y1 - y0}});
        }
    }
    return out;
}

/// Draws a composed picture over the whole-pixel area AREA, or answers false when there is none.
bool DrawComposed(SDL_Renderer* sdl, const SpriteImage* composed, Rect area, Color tint) {
    if (!composed) return false;
    DrawImage(sdl, *composed, area, tint, 0, {0, 0}, false, false);
    return true;
}

}  // namespace

void DrawImageSliced(SDL_Renderer* sdl, const SpriteImage& img, SliceBorders borders, float scale, Rect dst,
                     Color tint, float angle, Vec2 pivot) {
    if (!img.texture || dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    Tint(img.texture, tint);
    SDL_SetTextureBlendMode(img.texture, img.opaque && ToRgba8(tint).a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SlicePieces p = CutSlices(img, borders, scale, dst, angle == 0);
    // Each piece gets this one point relative to its own corner, so that all turn together. With
    // the point at 150, a piece starting at 180 gets -30.
    const Vec2 pivotAbs{dst.x + pivot.x, dst.y + pivot.y};
    for (int i = 0; i < p.count; ++i)
        CopyPiece(sdl, img.texture, p.src[i], p.dst[i], angle, {pivotAbs.x - p.dst[i].x, pivotAbs.y - p.dst[i].y});
}

void DrawImageSliced(SDL_Renderer* sdl, TextureCache& textures, const SpriteImage& img, SliceBorders borders,
                     float scale, Rect dst, Color tint, float angle, Vec2 pivot) {
    if (!img.texture || dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    if (angle == 0) {
        // Rounds the same outer edges as CutSlices does, so the pieces fill this area exactly.
        const Rect area = Snapped(dst);
        const SlicePieces p = CutSlices(img, borders, scale, dst, true);
        // A single piece is already one copy; composing it would save nothing.
        if (p.count > 1) {
            // The offset from the whole-pixel area belongs in the key because it decides how the
            // inner cuts round. The position itself does not, so a panel moved by whole pixels can
            // use the same picture.
            const std::string key = Key("slice", img, {borders[0], borders[1], borders[2], borders[3], scale, dst.w,
                                                       dst.h, dst.x - area.x, dst.y - area.y});
            const SpriteImage* composed = textures.Composed(
                key, static_cast<int>(area.w), static_cast<int>(area.h), img.opaque, [&] {
                    // Composed untinted, as the tint is applied when the picture is drawn and is
                    // not part of the key.
                    Tint(img.texture, {1, 1, 1, 1});
                    // Without blending, the sprite's own alpha goes into the picture unchanged and
                    // is blended once, when the picture is drawn.
                    SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_NONE);
                    for (int i = 0; i < p.count; ++i) {
                        // The composed picture has its origin at the corner of the area, so screen
                        // positions are shifted back by it.
                        const Rect at{p.dst[i].x - area.x, p.dst[i].y - area.y, p.dst[i].w, p.dst[i].h};
                        CopyPiece(sdl, img.texture, p.src[i], at, 0, {0, 0});
                    }
                });
            if (DrawComposed(sdl, composed, area, tint)) return;
        }
    }
    // Sets tint and blend mode afresh, which matters because composing may have changed them on
    // this texture.
    DrawImageSliced(sdl, img, borders, scale, dst, tint, angle, pivot);
}

void DrawImageTiled(SDL_Renderer* sdl, const SpriteImage& img, Vec2 tile, Rect dst, Color tint, float angle,
                    Vec2 pivot) {
    if (!img.texture || dst.w <= 0 || dst.h <= 0 || tint.a <= 0 || tile.x < 0.5f || tile.y < 0.5f) return;
    Tint(img.texture, tint);
    SDL_SetTextureBlendMode(img.texture, img.opaque && ToRgba8(tint).a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const Vec2 pivotAbs{dst.x + pivot.x, dst.y + pivot.y};
    for (const auto& [src, at] : CutTiles(img, tile, dst, angle == 0))
        CopyPiece(sdl, img.texture, src, at, angle, {pivotAbs.x - at.x, pivotAbs.y - at.y});
}

void DrawImageTiled(SDL_Renderer* sdl, TextureCache& textures, const SpriteImage& img, Vec2 tile, Rect dst,
                    Color tint, float angle, Vec2 pivot) {
    if (!img.texture || dst.w <= 0 || dst.h <= 0 || tint.a <= 0 || tile.x < 0.5f || tile.y < 0.5f) return;
    if (angle == 0) {
        const Rect area = Snapped(dst);
        // Comes back empty when there would be more than 16384 tiles; the fallback below then
        // draws nothing either.
        const auto tiles = CutTiles(img, tile, dst, true);
        if (tiles.size() > 1) {
            // As with slices, the key holds the offset within a pixel but neither the position nor
            // the tint.
            const std::string key = Key("tile", img, {tile.x, tile.y, dst.w, dst.h, dst.x - area.x, dst.y - area.y});
            // Cut copies at the edges leave no hole in an opaque tile's area: it stays opaque.
            const SpriteImage* composed = textures.Composed(
                key, static_cast<int>(area.w), static_cast<int>(area.h), img.opaque, [&] {
                    Tint(img.texture, {1, 1, 1, 1});
                    SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_NONE);
                    for (const auto& [src, at] : tiles)
                        CopyPiece(sdl, img.texture, src, {at.x - area.x, at.y - area.y, at.w, at.h}, 0, {0, 0});
                });
            if (DrawComposed(sdl, composed, area, tint)) return;
        }
    }
    DrawImageTiled(sdl, img, tile, dst, tint, angle, pivot);
}

}  // namespace ov
