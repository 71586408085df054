#pragma once
// Sprite textures by resource path ("Sprites/Game/saw"), loaded once. A sprite is a PNG or an
// SVG (tried in that order). SVGs are rasterised again at the next power of two of the scale
// they are drawn at, so they stay crisp when drawn large and cheap when drawn small. A sprite
// that is missing or cannot be decoded logs one line naming it, once, and then draws nothing.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ov {

struct SpriteImage {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  ///< pixels of the texture
    Vec2 native{};              ///< authored size in pixels (an SVG's own width and height)
};

class TextureCache {
public:
    /// Finds the file of a resource path with an extension; empty when refused.
    using Resolver = std::function<std::filesystem::path(std::string_view resourcePath, std::string_view ext)>;

    TextureCache(SDL_Renderer* sdl, Resolver resolve);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of SPRITE for drawing at about DRAWSCALE times its authored size, or null.
    const SpriteImage* Get(const std::string& sprite, float drawScale = 1);
    /// Authored pixel size, or (0, 0) when the sprite cannot be loaded.
    Vec2 NativeSize(const std::string& sprite);
    /// Drops every texture; the next use loads again through SDL (a new SDL renderer).
    void Reset(SDL_Renderer* sdl);
    size_t TextureCount() const;

    /// Raster scale exponent used for an SVG drawn at DRAWSCALE (2^k times its authored size).
    static int SvgScaleExponent(Vec2 native, float drawScale);

private:
    struct Entry;
    Entry& Lookup(const std::string& sprite);
    const SpriteImage* Raster(Entry& e, int exponent);
    void DestroyAll();
    void Report(const std::string& sprite, const std::string& line);

    SDL_Renderer* sdl_;
    Resolver resolve_;
    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
    std::unordered_set<std::string> reported_;  // survives Reset: one line per sprite per run
};

}  // namespace ov
