/*
 * Draws changing one-line labels by copying ready-made glyph tiles out of a single texture. Draw
 * turns away what it cannot handle, asks Lay for the placed glyphs and copies them; Lay runs the
 * text layout once per text, style and box, and gets each tile from GlyphFor, which draws it on
 * first use. Placed lines point into the glyph table, so both are emptied together whenever the
 * texture is remade, and the generation number tells callers that this happened.
 */
#include "render/GlyphAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "render/DrawRecorder.h"
#include "render/SpriteDraw.h"
#include "text/TextCache.h"
#include "text/TextLayout.h"
#include "text/TextShaper.h"
#include "text/TextStyle.h"

namespace ov {

namespace {

// The layouts kept: a timer shows a few hundred texts a minute, each laid out once.
constexpr size_t kMaxLines = 512;

bool Printable(std::string_view s) {
    // Bytes of a multi-byte UTF-8 character fall outside this range whether char is signed or not,
    // so one byte is one glyph, and Lay can narrow each code point to a char.
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

uint64_t GlyphKey(char c, int size, bool bold, Face cjk, Rgba8 k) {
    uint64_t h = 1469598103934665603ull;
    for (uint64_t v : {uint64_t(uint8_t(c)), uint64_t(size), uint64_t(bold), uint64_t(cjk), uint64_t(k.r),
                       uint64_t(k.g), uint64_t(k.b), uint64_t(k.a)})
        h = (h ^ v) * 1099511628211ull;
    return h;
}

}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* sdl, TextCache& text) : sdl_(sdl), text_(text) {}

GlyphAtlas::~GlyphAtlas() { Reset(nullptr); }

// Placed lines hold pointers into glyphs_, so the two are cleared together. Must run while the
// renderer that made the atlas still exists, since destroying a renderer frees its textures.
void GlyphAtlas::Reset(SDL_Renderer* sdl) {
    if (atlas_) SDL_DestroyTexture(atlas_);
    atlas_ = nullptr;
    glyphs_.clear();
    lines_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
    ++generation_;
    sdl_ = sdl;
}

bool GlyphAtlas::Remake() {
    SDL_Renderer* sdl = sdl_;
    Reset(sdl);
    atlas_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (!atlas_) return false;
    SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeNearest);
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::GlyphFor(char c, const TextStyle& style, int size, bool bold, Face cjk) {
    const Rgba8 k = ToRgba8(style.color);
    const uint64_t key = GlyphKey(c, size, bold, cjk, k);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    // Tiles are packed left to right on shelves as high as their tallest tile. With shelfX_ at
    // 1000, a tile 40 wide would end at 1040, past 1024, so it opens a new shelf below.
    TextShaper shaper(text_.Fonts(), cjk, bold, size);
    const char32_t one[1] = {static_cast<char32_t>(c)};
    const ShapedLine line = shaper.Shape(std::u32string_view(one, 1), false);
    const LineMetrics m = shaper.Metrics({Face::Latin});
    // Room around the pen box for ink that leaves it (italic overhangs, descenders).
    const int pad = size / 4 + 2;
    const int w = line.width + 2 * pad, h = m.ascent + m.descent + 2 * pad;
    if (w > kSide || h > kSide) return nullptr;
    if (shelfX_ + w > kSide) {
        shelfY_ += shelfH_;
        shelfX_ = shelfH_ = 0;
    }
    if (!atlas_ || shelfY_ + h > kSide) {
        if (!Remake()) return nullptr;  // full: start again (the generation tells the frames)
    }
    SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!tile) return nullptr;
    shaper.Draw(line, tile, pad, pad + m.ascent, style.color, 0);
    // The offsets lead from the pen back to the tile's corner: at size 40 the pad is 12, so left
    // is -12 and top is -(12 + ascent).
    Glyph g{shelfX_, shelfY_, w, h, -pad, -(pad + m.ascent)};
    const SDL_Rect at{g.x, g.y, w, h};
    SDL_UpdateTexture(atlas_, &at, tile->pixels, tile->pitch);
    SDL_FreeSurface(tile);
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
    // References into an unordered_map survive rehashing, so this pointer holds until the table is
    // cleared.
    return &glyphs_.emplace(key, g).first->second;
}

const GlyphAtlas::Line* GlyphAtlas::Lay(std::string_view utf8, const TextStyle& style, int width, int height) {
    // Mixing in the generation keeps a line laid out before a remake from being found after it.
    const uint64_t key = TextCache::Key(utf8, style, width, height) ^ generation_;
    if (auto it = lines_.find(key); it != lines_.end()) return &it->second;
    const TextLayoutResult layout = LayoutText(text_.Fonts(), utf8, style, width, height);
    if (layout.lines.size() != 1) return nullptr;
    const LaidOutLine& laid = layout.lines.front();
    const std::u32string text = laid.shaped.text;
    TextShaper shaper(text_.Fonts(), layout.cjk, layout.bold, layout.size);
    Line line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = static_cast<char>(text[i]);
        // A space needs no tile; its advance still counts in the width measured for the glyphs
        // after it.
        if (c == ' ') continue;
        const Glyph* g = GlyphFor(c, style, layout.size, layout.bold, layout.cjk);
        if (!g) return nullptr;
        // The pen where the whole line puts this glyph: the line up to and with it, less the
        // glyph's own advance (a kerning pair moves the glyph, not the one before it).
        const int upTo = shaper.Shape(std::u32string_view(text).substr(0, i + 1), false).width;
        const char32_t one[1] = {text[i]};
        const int own = shaper.Shape(std::u32string_view(one, 1), false).width;
        line.glyphs.push_back({c, laid.x + upTo - own + g->left, laid.baseline + g->top, g});
    }
    if (lines_.size() >= kMaxLines) lines_.clear();
    return &lines_.emplace(key, std::move(line)).first->second;
}

bool GlyphAtlas::Draw(std::string_view utf8, const TextStyle& style, Rect box, float alpha) {
    if (!sdl_ || style.outline || style.shadow || !Printable(utf8)) return false;
    const int w = static_cast<int>(std::lround(box.w)), h = static_cast<int>(std::lround(box.h));
    if (w <= 0 || h <= 0) return false;
    const uint64_t before = generation_;
    const Line* line = Lay(utf8, style, w, h);
    // A remake partway through Lay, the first label's included, leaves earlier glyphs of the line
    // pointing at cleared entries, so the line is laid out again under the new generation.
    if (line && generation_ != before) line = Lay(utf8, style, w, h);  // the atlas was remade meanwhile
    if (!line || !atlas_) return false;
    // The fade is applied at copy time and is not part of the glyph key, so a fading label reuses
    // the same tiles.
    SDL_SetTextureAlphaMod(atlas_, ToRgba8({1, 1, 1, alpha}).a);
    const int x0 = static_cast<int>(std::lround(box.x)), y0 = static_cast<int>(std::lround(box.y));
    for (const Placed& p : line->glyphs) {
        const SDL_Rect src{p.glyph->x, p.glyph->y, p.glyph->w, p.glyph->h};
        const SDL_Rect d{x0 + p.x, y0 + p.y, p.glyph->w, p.glyph->h};
        if (!DrawRecorder::OnlyNoting()) SDL_RenderCopy(sdl_, atlas_, &src, &d);
        DrawRecorder::NoteCopy(atlas_, &src, SDL_FRect{float(d.x), float(d.y), float(d.w), float(d.h)}, 0, nullptr,
                               SDL_FLIP_NONE);
    }
    return true;
}

}  // namespace ov
