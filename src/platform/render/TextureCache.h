#pragma once
// Sprite textures by resource path ("Sprites/Game/saw"), loaded once. A sprite is a PNG or an
// SVG (tried in that order). An SVG's authored size is read from its root element, so nothing is
// rasterised just to learn it. SVGs are rasterised once at each size they are drawn at (a few
// sizes a sprite; past that, at the next power of two of the scale), so that a frame copies
// them pixel for pixel instead of scaling them. A texture with no transparent pixel is marked
// opaque: it can be drawn without blending. A sprite that is missing or cannot be decoded logs
// one line naming it, once, and then draws nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace ov {

struct SpriteImage {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  ///< pixels of the texture
    Vec2 native{};              ///< authored size in pixels (an SVG's own width and height)
    bool opaque = false;        ///< every pixel fully opaque: blending would change nothing
};

class RasterCache;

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
    /// The texture of SPRITE for drawing at exactly WIDTH x HEIGHT pixels: an SVG rasterised at
    /// that size (while the sprite has few sizes), otherwise as Get() would choose. Null as Get().
    const SpriteImage* GetSized(const std::string& sprite, int width, int height);
    /// A picture that PAINT draws into a fresh transparent WIDTH x HEIGHT texture (with blending
    /// off), kept under KEY. It is made at the second request for KEY (a picture drawn only once
    /// is not worth keeping) or at the first while preparing; until then, and when it cannot be
    /// made, null: the caller draws directly.
    const SpriteImage* Composed(const std::string& key, int width, int height, bool opaque,
                                const std::function<void()>& paint);
    /// While set, pictures are composed at their first request (a level being prepared).
    void SetPreparing(bool preparing) { preparing_ = preparing; }
    bool Preparing() const { return preparing_; }
    /// Whether Composed() makes pictures at all. A graphics card draws the pieces as fast as one
    /// picture of them, and making one costs a wait for the card (WebGL's framebuffer check).
    void SetComposing(bool composing) { composing_ = composing; }
    /// Authored pixel size, or (0, 0) when the sprite cannot be loaded.
    Vec2 NativeSize(const std::string& sprite);
    /// Large SVG rasters made at exact sizes are kept in (and read back from) DIR between runs.
    void KeepRastersIn(const std::filesystem::path& dir);
    /// Rasters read back from the folder so far.
    uint64_t RastersReadBack() const;
    /// Drops every texture; the next use loads again through SDL (a new SDL renderer).
    void Reset(SDL_Renderer* sdl);
    size_t TextureCount() const;
    /// Changes whenever a texture is destroyed: a picture that copied textures is then stale (a
    /// new texture may take an old one's address).
    uint64_t Generation() const { return generation_; }

    /// Raster scale exponent used for an SVG drawn at DRAWSCALE (2^k times its authored size).
    static int SvgScaleExponent(Vec2 native, float drawScale);
    /// Exact sizes kept for one SVG before further sizes share the power-of-two rasters.
    static constexpr int kMaxSizesPerSprite = 6;

private:
    struct Entry;
    Entry& Lookup(const std::string& sprite);
    const SpriteImage* Raster(Entry& e, int exponent);
    const SpriteImage* Store(Entry& e, SDL_Surface* surface, SpriteImage* slot);
    void Failed(Entry& e, const std::string& sprite);
    /// E's document rasterised at W x H (through the raster folder when it is worth it), or null.
    SDL_Surface* RasterSized(const Entry& e, int w, int h);
    void DestroyAll();
    void Report(const std::string& sprite, const std::string& line);

    SDL_Renderer* sdl_;
    Resolver resolve_;
    std::unique_ptr<RasterCache> rasters_;
    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
    std::unordered_set<std::string> reported_;  // survives Reset: one line per sprite per run
    std::unordered_map<std::string, SpriteImage> composed_;
    std::unordered_set<std::string> askedOnce_;  // composed pictures asked for once so far
    bool preparing_ = false;
    bool composing_ = true;
    uint64_t generation_ = 0;
};

}  // namespace ov
