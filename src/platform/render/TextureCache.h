#pragma once
// Sprite textures by resource path ("Sprites/Game/saw"), loaded once. A sprite is a PNG or an
// SVG (tried in that order). An SVG's authored size is read from its root element, so nothing is
// rasterised just to learn it. SVGs are rasterised once at each size they are drawn at (a few
// sizes a sprite; past that, at the next power of two of the scale), so that a frame copies
// them pixel for pixel instead of scaling them. A texture with no transparent pixel is marked
// opaque: it can be drawn without blending. A sprite that is missing or cannot be decoded logs
// one line naming it, once, and then draws nothing.
//
// Rasters can be planned: while planning, a raster that would be made is queued for a worker
// thread instead (AheadRasters), and taken from there when it is first asked for, made by the
// same code. The cache keeps a memory budget: Trim() drops the pictures used least recently,
// never those in use since the last BeginSet() (the level being played) or in the last frame
// drawn; a dropped picture is made again when asked for.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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
    uint64_t used = 0;          ///< the cache's tick at its last use
};

class AheadRasters;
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
    /// While set, a raster that would be made is queued to be made ahead instead, and drawn
    /// not at all (the pictures of a level not yet played). Pictures kept already count as used.
    void SetPlanning(bool planning) { planning_ = planning; }
    bool Planning() const { return planning_; }
    /// Drops the rasters planned and not yet taken.
    void ForgetPlanned();
    /// Blocks until every planned raster is made (tests, benchmarks).
    void WaitForPlanned();
    /// Planned rasters made or being made, not taken yet: their bytes.
    size_t PlannedBytes() const;
    /// Rasters taken from those planned, so far.
    uint64_t TakenAhead() const { return takenAhead_; }
    /// Turns planned rasters the worker has finished into textures, up to about MAXBYTES of
    /// them (a slice between two frames); answers how many.
    size_t AdoptPlanned(size_t maxBytes);
    /// A drawn frame ended: later uses are newer.
    void EndFrame() { ++tick_; }
    /// The pictures of a new level begin: what is used from now on stays until the next set.
    void BeginSet() { setStart_ = ++tick_; }
    /// Bytes of the textures kept (sprites and composed pictures) and of planned rasters.
    size_t HeldBytes() const;
    /// The budget Trim() keeps to.
    void SetBudget(size_t bytes) { budget_ = bytes; }
    size_t Budget() const { return budget_; }
    /// Drops the least recently used textures until HeldBytes() is within the budget, keeping
    /// those used since the last BeginSet() and in the last frame; answers how many went.
    size_t Trim();
    static constexpr size_t kDefaultBudget = 96u << 20;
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
    /// Makes SLOT's texture of SURFACE (freed); OPAQUE when it is known already.
    const SpriteImage* Store(Entry& e, SDL_Surface* surface, SpriteImage* slot, std::optional<bool> opaque = {});
    void Failed(Entry& e, const std::string& sprite);
    /// E's document rasterised to exactly W x H into SLOT, planned or made now; null as Store().
    const SpriteImage* MakeSized(Entry& e, int w, int h, SpriteImage* slot);
    void Plan(const Entry& e, int w, int h);
    void DestroyAll();
    void Drop(SpriteImage& img);
    void Report(const std::string& sprite, const std::string& line);

    SDL_Renderer* sdl_;
    Resolver resolve_;
    std::unique_ptr<RasterCache> rasters_;
    std::unique_ptr<std::mutex> rastersLock_;  // the worker reads and writes the folder too
    std::unique_ptr<AheadRasters> ahead_;      // after rasters_: its worker stops first
    struct PlannedFor {
        std::string sprite;
        int w, h;
    };
    std::unordered_map<std::string, PlannedFor> planned_;  // by the key the worker knows it by
    std::deque<std::string> planOrder_;                    // keys in the order they were asked for
    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
    std::unordered_set<std::string> reported_;  // survives Reset: one line per sprite per run
    std::unordered_map<std::string, SpriteImage> composed_;
    std::unordered_set<std::string> askedOnce_;  // composed pictures asked for once so far
    bool preparing_ = false;
    bool planning_ = false;
    uint64_t tick_ = 1, setStart_ = 0;
    uint64_t takenAhead_ = 0;
    size_t budget_ = kDefaultBudget;
    bool composing_ = true;
    uint64_t generation_ = 0;
};

}  // namespace ov
