/*
 * Draws styled text onto SDL surfaces and keeps them under a 64-bit hash of text, style and box
 * size. Render rounds the shadow offset, looks the key up, checks the stored inputs and, on a
 * miss, lays out and draws the label before evicting old ones. entries_ owns the surfaces while
 * recent_ holds the same keys in order of use, so both must change together, along with the byte
 * count in stats_. Form runs the same layout without drawing, to recognise labels that differ only
 * by their position in the box.
 */
#include "text/TextCache.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "text/TextLayout.h"

namespace ov {
namespace {

constexpr int kMaxSide = 8192;
constexpr int kMaxOutline = 16;

/// FNV-1a, 64 bits.
class Hasher {
public:
    // Order matters, since each byte is mixed into the result of those before it: the same fields
    // fed in another order give another key.
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 0x100000001B3ull;
    }
    // Widens bools, enums and ints to eight bytes, so each field takes a fixed share of the
    // stream.
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    // Hashes the bit pattern, so values that compare equal but differ in bits, such as 0 and -0,
    // give different hashes.
    void Float(float v) { Int(std::bit_cast<int32_t>(v)); }
    // The length goes first so that neighbouring strings cannot blur: "ab" then "c" differs from
    // "a" then "bc".
    void Str(std::string_view s) {
        Int(static_cast<int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Col(const Color& c) {
        Float(c.r), Float(c.g), Float(c.b), Float(c.a);
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

// Keeps the full inputs beside the surface so that Render can tell a real hit from a hash
// collision. bytes is the exact amount added to stats_.bytes and must be what is subtracted on
// removal.
struct TextCache::Entry {
    std::string text;
    TextStyle style;
    int width = 0, height = 0;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
    TextOffset offset;
    size_t bytes = 0;
    // The entry's own node in recent_; list iterators survive splices and the removal of other
    // nodes, so no search is needed to move or erase it.
    std::list<uint64_t>::iterator recent;
};

TextCache::TextCache(std::filesystem::path fontDir) : fonts_(std::make_unique<FontSet>(std::move(fontDir))) {}

TextCache::~TextCache() = default;

namespace {

/// The shadow falls on whole pixels: a style whose offset differs by a fraction (a label that
/// scales, its shadow with it) draws the same surface and takes the same key.
Vec2 ShadowPixels(const TextStyle& s) {
    // With the shadow off the offset is dropped, so it cannot split otherwise equal labels into
    // two entries.
    if (!s.shadow) return {};
    // + 0: a negative zero would hash apart from zero.
    return {std::round(std::clamp(s.shadowOffset.x, -64.0f, 64.0f)) + 0.0f,
            std::round(std::clamp(s.shadowOffset.y, -64.0f, 64.0f)) + 0.0f};
}

TextStyle WholePixels(const TextStyle& style) {
    TextStyle s = style;
    s.shadowOffset = ShadowPixels(style);
    return s;
}

}  // namespace

// Covers every field of TextStyle; a field added there must be hashed here too, or labels
// differing only in it would share a key. Rounding again is harmless for a style Render has
// already rounded.
uint64_t TextCache::Key(std::string_view utf8, const TextStyle& style, int width, int height) {
    const TextStyle s = WholePixels(style);
    Hasher h;
    h.Str(utf8);
    h.Int(s.size), h.Col(s.color), h.Int(static_cast<int>(s.align)), h.Int(static_cast<int>(s.overflow));
    h.Int(s.minSize), h.Int(s.bold), h.Float(s.lineSpacing);
    h.Int(s.outline), h.Col(s.outlineColor), h.Int(s.outlineWidth);
    h.Int(s.shadow), h.Col(s.shadowColor), h.Float(s.shadowOffset.x), h.Float(s.shadowOffset.y);
    h.Str(s.language);
    h.Int(width), h.Int(height);
    return h.Value();
}

namespace {

struct Bounds {
    int x0, y0, x1, y1;
};

int OutlineOf(const TextStyle& style) { return style.outline ? std::clamp(style.outlineWidth, 0, kMaxOutline) : 0; }

// The outline grows glyphs outwards: the text is laid out inside a box shrunk by it so that it is not cut.
TextLayoutResult LayoutInside(FontSet& fonts, std::string_view utf8, const TextStyle& style, int width, int height) {
    const int outline = OutlineOf(style);
    // With an outline of 2, a 300x80 box leaves 296x76 for the layout; max keeps a tiny box from
    // going negative.
    return LayoutText(fonts, utf8, style, std::max(width - 2 * outline, 0), std::max(height - 2 * outline, 0));
}

SDL_Surface* Rasterize(FontSet& fonts, std::string_view utf8, const TextStyle& style, int width, int height,
                       TextOffset& offset) {
    const int outline = OutlineOf(style);
    const TextLayoutResult layout = LayoutInside(fonts, utf8, style, width, height);
    const Vec2 shadow = ShadowPixels(style);
    // Style offsets point y up and surface rows go down, hence the sign: (2, -2) becomes sdx 2,
    // sdy 2.
    const int sdx = static_cast<int>(shadow.x), sdy = static_cast<int>(-shadow.y);

    Bounds b{0, 0, std::max(width, 1), std::max(height, 1)};
    if (style.overflow == TextOverflow::Overflow) {
        for (const LaidOutLine& line : layout.lines) {
            if (line.shaped.width == 0) continue;
            // Line positions are relative to the shrunk box, which starts one outline inside the
            // real one. The grown glyphs reach back by that much, so left and top need no
            // correction while right and bottom get two outlines. With outline 2, x -10 and width
            // 320, the line spans -10 to 314.
            const int top = line.baseline - layout.metrics.ascent;
            const int bottom = line.baseline + layout.metrics.descent + 2 * outline;
            const int left = line.x, right = line.x + line.shaped.width + 2 * outline;
            b.x0 = std::min({b.x0, left, left + sdx});
            b.x1 = std::max({b.x1, right, right + sdx});
            b.y0 = std::min({b.y0, top, top + sdy});
            b.y1 = std::max({b.y1, bottom, bottom + sdy});
        }
    }
    int w = b.x1 - b.x0, h = b.y1 - b.y0;
    if (w > kMaxSide || h > kMaxSide) {
        Log::Warning("Text: a " + std::to_string(w) + "x" + std::to_string(h) + " label is cut to " +
                     std::to_string(kMaxSide) + " pixels a side");
        // Cutting the size alone keeps the top-left corner, so the right and bottom parts are lost
        // and the offset still holds.
        w = std::min(w, kMaxSide);
        h = std::min(h, kMaxSide);
    }
    offset = {b.x0, b.y0};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;  // SDL clears new surfaces: transparent black

    // Takes size, face and weight from the layout, as BestFit may have shrunk the text and the
    // runs were measured with these.
    TextShaper shaper(fonts, layout.cjk, layout.bold, layout.size);
    auto pass = [&](Color color, int grow, int dx, int dy) {
        for (const LaidOutLine& line : layout.lines) {
            shaper.Draw(line.shaped, surface, outline + line.x - b.x0 + dx, outline + line.baseline - b.y0 + dy,
                        color, grow);
        }
    };
    // Back to front: the shadow of the whole (outlined) text, the outline, the glyphs.
    if (style.shadow) pass(style.shadowColor, outline, sdx, sdy);
    if (outline > 0) pass(style.outlineColor, outline, 0, 0);
    pass(style.color, 0, 0, 0);
    return surface;
}

}  // namespace

TextForm TextCache::Form(std::string_view utf8, const TextStyle& style, int width, int height) {
    if (style.overflow == TextOverflow::Overflow) return {};
    const TextLayoutResult layout = LayoutInside(*fonts_, utf8, style, width, height);
    const int outline = OutlineOf(style);
    // Leftmost line start, the horizontal anchor of the form.
    int left = width;
    for (const LaidOutLine& line : layout.lines) left = std::min(left, line.x);
    Hasher h;
    // A 0x0 box leaves the real box size out of the key, which would otherwise tell apart the
    // labels this is meant to match.
    h.Int(static_cast<int64_t>(Key(utf8, style, 0, 0)));
    h.Int(layout.size);
    for (const LaidOutLine& line : layout.lines) {
        // Only distances from the anchor count: lines at x 40 and 52 hash as 0 and 12, and so do
        // the same lines at 50 and 62 in a wider box.
        h.Int(line.x - left), h.Int(line.baseline - layout.top);
        h.Int(static_cast<int64_t>(line.shaped.text.size()));
        h.Bytes(line.shaped.text.data(), line.shaped.text.size() * sizeof(char32_t));
    }
    // 0 is kept for "no form".
    return {h.Value() | 1, outline + left, outline + layout.top};
}

SDL_Surface* TextCache::Render(std::string_view utf8, const TextStyle& given, int width, int height,
                               TextOffset* offset) {
    const TextStyle style = WholePixels(given);
    const uint64_t key = Key(utf8, style, width, height);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        Entry& e = *it->second;
        // Equal keys do not prove equal labels, so the inputs themselves are compared.
        if (e.text == utf8 && e.style == style && e.width == width && e.height == height) {
            ++stats_.hits;
            recent_.splice(recent_.begin(), recent_, e.recent);
            if (offset) *offset = e.offset;
            return e.surface.get();
        }
        // A hash collision: the newer label takes the slot.
        stats_.bytes -= e.bytes;
        // Must come before the erase from entries_, which destroys e and the iterator it holds.
        recent_.erase(e.recent);
        entries_.erase(it);
    }
    ++stats_.misses;
    auto entry = std::make_unique<Entry>();
    entry->text = std::string(utf8);
    entry->style = style;
    entry->width = width;
    entry->height = height;
    entry->surface.reset(Rasterize(*fonts_, utf8, style, width, height, entry->offset));
    if (!entry->surface) {
        // Out of memory for the surface: a 1x1 transparent one keeps the "never null" promise.
        entry->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        // Rasterize sets the offset before it creates the surface, so a failure may leave one
        // behind.
        entry->offset = {};
        if (!entry->surface) return nullptr;
        SDL_FillRect(entry->surface.get(), nullptr, 0);
    }
    // A 300x80 label has a pitch of 1200 and counts 96000 bytes for pixels, plus the entry and its
    // text.
    entry->bytes = static_cast<size_t>(entry->surface->pitch) * static_cast<size_t>(entry->surface->h) +
                   sizeof(Entry) + entry->text.size();
    recent_.push_front(key);
    entry->recent = recent_.begin();
    stats_.bytes += entry->bytes;
    SDL_Surface* surface = entry->surface.get();
    if (offset) *offset = entry->offset;
    entries_[key] = std::move(entry);
    // The new key is already at the front of recent_, so the label about to be returned is not the
    // one evicted.
    Evict();
    return surface;
}

// Drops labels from the least recently used end. Stopping at one entry keeps the newest even when
// it alone exceeds the budget, so a budget of 0 still holds one label.
void TextCache::Evict() {
    while (stats_.bytes > budget_ && recent_.size() > 1) {
        auto it = entries_.find(recent_.back());
        stats_.bytes -= it->second->bytes;
        entries_.erase(it);
        recent_.pop_back();
    }
}

TextCacheStats TextCache::Stats() const {
    TextCacheStats s = stats_;
    // Filled in on request; the entries field of stats_ itself is not maintained.
    s.entries = entries_.size();
    return s;
}

void TextCache::SetBudget(size_t bytes) {
    budget_ = bytes;
    // A smaller budget takes effect at once, so surfaces returned earlier may be freed here.
    Evict();
}

void TextCache::Clear() {
    entries_.clear();
    recent_.clear();
    stats_.bytes = 0;
}

}  // namespace ov
