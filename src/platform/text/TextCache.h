#pragma once
// Rendered labels, cached: an unchanged label costs one hash lookup.
//
//   TextCache cache;                     // one per process; fonts open on first use
//   TextOffset at;
//   SDL_Surface* s = cache.Render("Level 12", style, 300, 80, &at);
//   // draw s with its top-left at (boxX + at.x, boxY + at.y)
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/TextStyle.h"

struct SDL_Surface;

namespace ov {

class FontSet;

/// Where the surface's top-left corner lies relative to the box's top-left corner. Zero except
/// for TextOverflow::Overflow, whose surface grows to hold text that leaves the box.
struct TextOffset {
    int x = 0, y = 0;
};

/// A label's form in a box: KEY is the same for two boxes whose surfaces hold the same lines at
/// the same size, so that they differ by the shift of the anchor (X, Y), the top-left corner of
/// the text in the surface, and by whatever a box cuts off; 0 for Overflow, whose surface follows
/// the text.
struct TextForm {
    uint64_t key = 0;
    int x = 0, y = 0;
};

struct TextCacheStats {
    uint64_t hits = 0, misses = 0;
    size_t entries = 0, bytes = 0;
};

/// Not thread-safe: one thread (the renderer's) uses it.
class TextCache {
public:
    explicit TextCache(std::filesystem::path fontDir = "/usr/share/fonts");
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The text laid out in a box of width x height pixels, as an SDL_PIXELFORMAT_ARGB8888
    /// surface with straight (not premultiplied) alpha, the size of the box (bigger for
    /// Overflow; sides capped at 8192). Never null. The cache owns it: the pointer stays valid
    /// until a later Render evicts it (least recently used first, once the byte budget is
    /// exceeded), Clear, or the cache's destruction; turn it into a texture before rendering
    /// many other labels.
    SDL_Surface* Render(std::string_view utf8, const TextStyle& style, int width, int height,
                        TextOffset* offset = nullptr);

    /// The cache key of a label, for caches of textures made from these surfaces.
    static uint64_t Key(std::string_view utf8, const TextStyle& style, int width, int height);

    /// The form of the label Render would make in a WIDTH x HEIGHT box (lays it out, no pixels).
    TextForm Form(std::string_view utf8, const TextStyle& style, int width, int height);

    TextCacheStats Stats() const;
    /// Bytes of surfaces kept (default 32 MB); the label just rendered is always kept.
    void SetBudget(size_t bytes);
    /// Drops every surface; the hit and miss counters keep counting.
    void Clear();

    FontSet& Fonts() { return *fonts_; }

private:
    struct Entry;
    void Evict();

    std::unique_ptr<FontSet> fonts_;
    std::unordered_map<uint64_t, std::unique_ptr<Entry>> entries_;
    std::list<uint64_t> recent_;  // front: most recently used
    size_t budget_ = 32u << 20;
    TextCacheStats stats_;
};

}  // namespace ov
