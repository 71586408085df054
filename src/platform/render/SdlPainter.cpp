/*
 * Paints screen-space rectangles, sprites, nine-slices, labels and lines through SDL. A call that
 * could show nothing returns early. The others set the renderer or texture state, draw unless
 * DrawRecorder is only noting, and hand the same geometry to DrawRecorder; sprites and slices do
 * this through the functions of SpriteDraw. BeginFrame comes first in a frame, because it lifts
 * the clip and advances the frame counter by which DrawText ages its label places.
 */
#include "render/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "render/DrawRecorder.h"
#include "render/GlyphAtlas.h"
#include "render/SliceTable.h"
#include "render/SpriteDraw.h"
#include "render/TextTextureCache.h"
#include "render/TextureCache.h"
#include "text/TextCache.h"
#include "text/TextStyle.h"

namespace ov {

SdlPainter::SdlPainter(SDL_Renderer* sdl, TextureCache& textures, SliceTable& slices, TextTextureCache& labels,
                       GlyphAtlas& glyphs, std::function<Vec2()> screenSize)
    : sdl_(sdl),
      textures_(textures),
      slices_(slices),
      labels_(labels),
      glyphs_(glyphs),
      screenSize_(std::move(screenSize)) {}

// At frame 240 the sweep drops a place last stamped 119 (119 + 120 < 240) and keeps one stamped
// 120. The counter advances even without a renderer.
void SdlPainter::BeginFrame() {
    // Places not drawn for a while (a screen closed) are forgotten.
    if (++frame_ % 120 == 0) std::erase_if(places_, [this](const auto& p) { return p.second.seen + 120 < frame_; });
    if (sdl_) SDL_RenderSetClipRect(sdl_, nullptr);
    DrawRecorder::NoteClip(nullptr);
}

Vec2 SdlPainter::ScreenSize() const { return screenSize_ ? screenSize_() : Vec2{1280, 720}; }

void SdlPainter::FillRect(Rect r, Color c) {
    if (!sdl_ || r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    const Rgba8 k = ToRgba8(c);
    // An opaque fill replaces what is under it: blending it would only cost time.
    SDL_SetRenderDrawBlendMode(sdl_, k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, k.r, k.g, k.b, k.a);
    const SDL_FRect f{r.x, r.y, r.w, r.h};
    if (!DrawRecorder::OnlyNoting()) SDL_RenderFillRectF(sdl_, &f);
    // The blend mode stays on the renderer between calls. The wide quad of DrawLine has no texture
    // and sets no mode of its own, so it relies on blending being restored here.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    DrawRecorder::NoteFill(f, {k.r, k.g, k.b, k.a});
}

void SdlPainter::DrawSprite(const std::string& sprite, Rect dst, Color tint, float angle, bool flipX, bool flipY) {
    if (!sdl_ || dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    const Vec2 native = textures_.NativeSize(sprite);
    if (native.x <= 0 || native.y <= 0) return;
    // The ov:: is needed because the member of the same name hides the free function. The pivot is
    // relative to the corner of dst, here its centre.
    ov::DrawSprite(sdl_, textures_, sprite, dst, tint, angle, {dst.w * 0.5f, dst.h * 0.5f}, flipX, flipY);
}

void SdlPainter::DrawSpriteSliced(const std::string& sprite, Rect dst, Color tint, float borderScale) {
    if (!sdl_ || dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    const std::optional<SliceBorders> borders = slices_.Find(sprite);
    if (!borders) {
        // The size test comes first, so a sprite without a size is not marked as reported and can
        // still be warned about once it has one.
        if (textures_.NativeSize(sprite).x > 0 && unsliced_.insert(sprite).second)
            Log::Warning("sprite \"" + sprite + "\" has no nine-slice borders in Sprites/UI/slices.json; drawn stretched");
        DrawSprite(sprite, dst, tint);
        return;
    }
    if (textures_.NativeSize(sprite).x <= 0) return;
    const SpriteImage* img = textures_.Get(sprite, borderScale);
    if (img) DrawImageSliced(sdl_, textures_, *img, *borders, borderScale, dst, tint, 0, {0, 0});
}

void SdlPainter::DrawText(const std::string& utf8, const TextStyle& style, Rect box, float alpha) {
    if (!sdl_ || utf8.empty() || alpha <= 0 || style.color.a <= 0) return;
    const int w = static_cast<int>(std::lround(box.w)), h = static_cast<int>(std::lround(box.h));
    // A label that keeps changing in its place (a timer) would make a texture at every change.
    const uint64_t at = TextCache::Key({}, style, w, h) ^ (uint64_t(uint32_t(std::lround(box.x))) << 20) ^
                        (uint64_t(uint32_t(std::lround(box.y))) << 40);
    // The key holds style, rounded size and rounded position but not the text, so a new text finds
    // the old entry. Labels that share box and style also share the entry, and their differing
    // texts count as changes.
    LabelPlace& place = places_[at];
    if (place.text != utf8) {
        // The first text in a new place is no change. With a limit of 2, a timer showing 0:01,
        // 0:02, 0:03 reaches the glyph atlas at the third text and stays there until its place is
        // forgotten.
        if (place.seen > 0) ++place.changes;
        place.text = utf8;
    }
    place.seen = frame_ + 1;
    // The atlas can decline by returning false; the label then goes through a texture after all.
    if (place.changes >= kChangesForGlyphs && glyphs_.Draw(utf8, style, box, alpha)) return;
    const LabelTexture* label = labels_.Get(utf8, style, w, h);
    if (!label) return;
    // The texture keeps its alpha mod between draws, so it is set each time: 0.5 becomes 128.
    SDL_SetTextureAlphaMod(label->texture, ToRgba8({1, 1, 1, alpha}).a);
    // Whole pixels keep glyphs sharp (and let the copy skip scaling).
    const SDL_Rect d{static_cast<int>(std::lround(box.x)) + label->offset.x,
                     static_cast<int>(std::lround(box.y)) + label->offset.y, label->width, label->height};
    if (!DrawRecorder::OnlyNoting()) SDL_RenderCopy(sdl_, label->texture, nullptr, &d);
    DrawRecorder::NoteCopy(label->texture, nullptr, SDL_FRect{float(d.x), float(d.y), float(d.w), float(d.h)}, 0, nullptr,
                           SDL_FLIP_NONE);
}

void SdlPainter::DrawLine(Vec2 a, Vec2 b, Color c, float width) {
    if (!sdl_ || c.a <= 0) return;
    const Rgba8 k = ToRgba8(c);
    if (width <= 1.5f) {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, k.r, k.g, k.b, k.a);
        if (!DrawRecorder::OnlyNoting()) SDL_RenderDrawLineF(sdl_, a.x, a.y, b.x, b.y);
        DrawRecorder::NoteLine(a.x, a.y, b.x, b.y, {k.r, k.g, k.b, k.a});
        return;
    }
    const Vec2 d = b - a;
    const float len = d.Length();
    // A line without length has no direction, and the division below would be by zero.
    if (len <= 1e-6f) return;
    // The normal, scaled to half the width: from (0, 0) to (10, 0) at width 4 it is (0, 2), so the
    // quad spans y from -2 to 2.
    const Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    const SDL_Color col{k.r, k.g, k.b, k.a};
    const SDL_Vertex v[4] = {{{a.x + n.x, a.y + n.y}, col, {0, 0}},
                             {{b.x + n.x, b.y + n.y}, col, {0, 0}},
                             {{b.x - n.x, b.y - n.y}, col, {0, 0}},
                             {{a.x - n.x, a.y - n.y}, col, {0, 0}}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (!DrawRecorder::OnlyNoting()) SDL_RenderGeometry(sdl_, nullptr, v, 4, idx, 6);
    DrawRecorder::NoteGeometry(nullptr, v, 4, idx, 6);
}

void SdlPainter::SetClip(std::optional<Rect> clip) {
    if (!sdl_) return;
    if (!clip) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        DrawRecorder::NoteClip(nullptr);
        return;
    }
    // Rounded outward so that partly covered pixels stay visible: x 10.4 with width 5 gives 10 to
    // 16.
    const int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
    const int x1 = static_cast<int>(std::ceil(clip->x + clip->w)), y1 = static_cast<int>(std::ceil(clip->y + clip->h));
    // An empty clip must hide everything; SDL reads a zero-size rectangle as "no clip".
    const SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    if (x1 <= x0 || y1 <= y0) {
        // One pixel beyond the upper left corner: not empty to SDL, yet clear of the visible area.
        const SDL_Rect off{-10, -10, 1, 1};
        SDL_RenderSetClipRect(sdl_, &off);
        DrawRecorder::NoteClip(&off);
        return;
    }
    SDL_RenderSetClipRect(sdl_, &r);
    DrawRecorder::NoteClip(&r);
}

Vec2 SdlPainter::SpriteSize(const std::string& sprite) { return textures_.NativeSize(sprite); }

}  // namespace ov
