#pragma once
// Labels whose text keeps changing (the run timer, countdowns) drawn glyph by glyph from one
// texture of glyphs, instead of a new label texture at every change. Each glyph is drawn once
// into the atlas (per size, weight and colour) and copied from there at the pen position the
// text engine gives it in the whole line, so the label looks as the one-texture label would.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Math.h"
#include "text/FontSet.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ov {

class TextCache;
struct TextStyle;

class GlyphAtlas {
public:
    GlyphAtlas(SDL_Renderer* sdl, TextCache& text);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Draws UTF8 laid out in BOX (whole pixels) from the atlas. False, with nothing drawn, for
    /// what it does not draw: text outside printable ASCII, more than one line, an outline or a
    /// shadow (those are drawn over neighbouring glyphs, which copies glyph by glyph cannot do).
    bool Draw(std::string_view utf8, const TextStyle& style, Rect box, float alpha);
    /// Drops the atlas (a new SDL renderer).
    void Reset(SDL_Renderer* sdl);
    /// Changes whenever pixels already in the atlas change (it is remade when full).
    uint64_t Generation() const { return generation_; }
    /// Glyphs drawn into the atlas so far.
    size_t GlyphCount() const { return glyphs_.size(); }

    static constexpr int kSide = 1024;

private:
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;  // in the atlas
        int left = 0, top = 0;           // of the tile, from the pen and the baseline
    };
    struct Placed {
        char c;
        int x, y;  // the tile's top-left corner from the box's
        const Glyph* glyph;
    };
    struct Line {
        std::vector<Placed> glyphs;
    };

    const Glyph* GlyphFor(char c, const TextStyle& style, int size, bool bold, Face cjk);
    const Line* Lay(std::string_view utf8, const TextStyle& style, int width, int height);
    bool Remake();

    SDL_Renderer* sdl_;
    TextCache& text_;
    SDL_Texture* atlas_ = nullptr;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    uint64_t generation_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, Line> lines_;  // the latest layouts, by text, style and box
};

}  // namespace ov
