#pragma once
// Textures of rendered labels, keyed like the text cache's surfaces, so that an unchanged label
// costs one hash and one lookup per frame and no upload. Labels unused for a while are dropped.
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
    SDL_Renderer* sdl_;
    TextCache& text_;
    std::unordered_map<uint64_t, LabelTexture> labels_;
    uint64_t frame_ = 1;
    uint64_t made_ = 0;
};

}  // namespace ov
