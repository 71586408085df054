#pragma once
// The screen-space Painter on an SDL renderer: sprites from the texture cache, nine-slices from
// the slice table, labels from the text cache turned into cached textures.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "render/Painter.h"

struct SDL_Renderer;

namespace ov {

class GlyphAtlas;
class SliceTable;
class TextTextureCache;
class TextureCache;

class SdlPainter : public Painter {
public:
    SdlPainter(SDL_Renderer* sdl, TextureCache& textures, SliceTable& slices, TextTextureCache& labels,
               GlyphAtlas& glyphs, std::function<Vec2()> screenSize);

    void SetSdl(SDL_Renderer* sdl) { sdl_ = sdl; }
    /// Lifts the clip; the renderer calls it before the overlays of each frame.
    void BeginFrame();

    /// A label whose text has changed this many times in its place is drawn from the glyph atlas.
    static constexpr int kChangesForGlyphs = 2;

    Vec2 ScreenSize() const override;
    void FillRect(Rect r, Color c) override;
    void DrawSprite(const std::string& sprite, Rect dst, Color tint, float angle = 0, bool flipX = false,
                    bool flipY = false) override;
    void DrawSpriteSliced(const std::string& sprite, Rect dst, Color tint, float borderScale = 1) override;
    void DrawText(const std::string& utf8, const TextStyle& style, Rect box, float alpha = 1) override;
    void DrawLine(Vec2 a, Vec2 b, Color c, float width = 1) override;
    void SetClip(std::optional<Rect> clip) override;
    Vec2 SpriteSize(const std::string& sprite) override;

private:
    SDL_Renderer* sdl_;
    TextureCache& textures_;
    SliceTable& slices_;
    TextTextureCache& labels_;
    GlyphAtlas& glyphs_;
    std::function<Vec2()> screenSize_;
    /// What each place a label is drawn at (its box and style) showed, and how often it changed.
    struct LabelPlace {
        std::string text;
        int changes = 0;
        uint64_t seen = 0;
    };
    std::unordered_map<uint64_t, LabelPlace> places_;
    uint64_t frame_ = 0;
    std::unordered_set<std::string> unsliced_;  // sprites already reported without borders
};

}  // namespace ov
