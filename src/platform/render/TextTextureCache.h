#pragma once
// Textures of rendered labels, keyed like the text cache's surfaces, so that an unchanged label
// costs one hash and one lookup per frame and no upload. Labels unused for a while are dropped.
// A label whose box changes while its text and style do not (a breathing button's caption) keeps
// one texture: the text's pixels cut out of the first surface, placed at the anchor the text has
// in each box, as long as no box cuts the text (the same pixels as a surface made for that box).
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "text/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ov {

struct TextStyle;

struct LabelTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    TextOffset offset;
    uint64_t lastUsed = 0;
};

class TextTextureCache {
public:
    TextTextureCache(SDL_Renderer* sdl, TextCache& text);
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    /// The label laid out in a WIDTH x HEIGHT box, or null when SDL cannot make the texture.
    const LabelTexture* Get(std::string_view utf8, const TextStyle& style, int width, int height);
    /// Ends a rendered frame: labels not drawn in the last kKeepFrames frames are dropped.
    void EndFrame();
    /// Drops every texture (a new SDL renderer).
    void Reset(SDL_Renderer* sdl);
    size_t Size() const { return labels_.size(); }
    /// Label textures made since start.
    uint64_t Made() const { return made_; }

    static constexpr uint64_t kKeepFrames = 120;

private:
    struct Label {
        LabelTexture label;
        uint64_t form = 0;  // the shared texture it shows; 0: a texture of its own
    };
    /// The pixels of a form that are not transparent, and where they lie from the anchor.
    struct FormTexture {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    /// A texture of the text's own pixels, cut out of SURFACE, made once for FORM when nothing
    /// of the text touches the surface's edges (so no box cut it); null otherwise.
    const FormTexture* MakeForm(const TextForm& form, SDL_Surface* surface);

    SDL_Renderer* sdl_;
    TextCache& text_;
    std::unordered_map<uint64_t, Label> labels_;
    std::unordered_map<uint64_t, FormTexture> forms_;
    uint64_t frame_ = 1;
    uint64_t made_ = 0;
};

}  // namespace ov
