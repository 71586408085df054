#include "render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/Log.h"

namespace ov {

namespace {
constexpr int kMaxRasterSide = 4096;
constexpr int kMinExponent = -3, kMaxExponent = 2;
}  // namespace

struct TextureCache::Entry {
    enum class Kind { Failed, Png, Svg } kind = Kind::Failed;
    std::filesystem::path file;
    Vec2 native{};
    std::map<int, SpriteImage> rasters;  // by scale exponent; a PNG has only 0
};

TextureCache::TextureCache(SDL_Renderer* sdl, Resolver resolve) : sdl_(sdl), resolve_(std::move(resolve)) {}

TextureCache::~TextureCache() { DestroyAll(); }

void TextureCache::DestroyAll() {
    for (auto& [path, e] : entries_)
        for (auto& [k, img] : e->rasters)
            if (img.texture) SDL_DestroyTexture(img.texture);
    entries_.clear();
}

void TextureCache::Reset(SDL_Renderer* sdl) {
    DestroyAll();
    sdl_ = sdl;
}

size_t TextureCache::TextureCount() const {
    size_t n = 0;
    for (const auto& [path, e] : entries_) n += e->rasters.size();
    return n;
}

int TextureCache::SvgScaleExponent(Vec2 native, float drawScale) {
    if (!(drawScale > 0)) drawScale = 1;
    // A little slack keeps a scale of 1.0000001 (a canvas scaler's rounding) on the 1x raster.
    int k = static_cast<int>(std::ceil(std::log2(drawScale) - 0.05f));
    k = std::clamp(k, kMinExponent, kMaxExponent);
    const float side = std::max(native.x, native.y);
    while (k > kMinExponent && side * std::ldexp(1.0f, k) > kMaxRasterSide) --k;
    return k;
}

namespace {

SDL_Texture* MakeTexture(SDL_Renderer* sdl, SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

void TextureCache::Report(const std::string& sprite, const std::string& line) {
    if (reported_.insert(sprite).second) Log::Warning(line);
}

TextureCache::Entry& TextureCache::Lookup(const std::string& sprite) {
    if (auto it = entries_.find(sprite); it != entries_.end()) return *it->second;
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    entries_.emplace(sprite, std::move(entry));

    const std::filesystem::path png = resolve_ ? resolve_(sprite, ".png") : std::filesystem::path();
    const std::filesystem::path svg = resolve_ ? resolve_(sprite, ".svg") : std::filesystem::path();
    if (sprite.empty()) return e;  // an unset sprite is not an error worth a line
    if (png.empty() && svg.empty()) {
        Report(sprite, "sprite \"" + sprite + "\" is not a resource path inside the assets folder; it is not drawn");
        return e;
    }
    if (IsFile(png)) {
        e.kind = Entry::Kind::Png;
        e.file = png;
    } else if (IsFile(svg)) {
        e.kind = Entry::Kind::Svg;
        e.file = svg;
    } else {
        Report(sprite, "sprite \"" + sprite + "\" not found (no .png or .svg of that name); it is not drawn");
        return e;
    }
    // The authored size comes from the 1x raster, which most sprites are drawn from anyway.
    if (!Raster(e, 0)) {
        Report(sprite, "sprite \"" + sprite + "\" could not be decoded from " + e.file.string() + " (" +
                     SDL_GetError() + "); it is not drawn");
        e.kind = Entry::Kind::Failed;
    }
    return e;
}

const SpriteImage* TextureCache::Raster(Entry& e, int exponent) {
    if (e.kind == Entry::Kind::Png) exponent = 0;
    if (auto it = e.rasters.find(exponent); it != e.rasters.end()) return &it->second;
    if (!sdl_) return nullptr;

    SDL_RWops* rw = SDL_RWFromFile(e.file.string().c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* surface = nullptr;
    if (e.kind == Entry::Kind::Png) {
        surface = IMG_LoadTyped_RW(rw, 1, "PNG");
    } else if (exponent == 0) {
        surface = IMG_LoadTyped_RW(rw, 1, "SVG");
    } else {
        const float s = std::ldexp(1.0f, exponent);
        const int w = std::max(1, static_cast<int>(std::lround(e.native.x * s)));
        const int h = std::max(1, static_cast<int>(std::lround(e.native.y * s)));
        surface = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    }
    if (!surface) return nullptr;
    if (surface->w <= 0 || surface->h <= 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SpriteImage img;
    img.texture = MakeTexture(sdl_, surface);
    img.width = surface->w;
    img.height = surface->h;
    SDL_FreeSurface(surface);
    if (!img.texture) return nullptr;
    if (exponent == 0) e.native = {static_cast<float>(img.width), static_cast<float>(img.height)};
    img.native = e.native;
    return &e.rasters.emplace(exponent, img).first->second;
}

const SpriteImage* TextureCache::Get(const std::string& sprite, float drawScale) {
    Entry& e = Lookup(sprite);
    if (e.kind == Entry::Kind::Failed) return nullptr;
    const int k = e.kind == Entry::Kind::Svg ? SvgScaleExponent(e.native, drawScale) : 0;
    if (const SpriteImage* img = Raster(e, k)) return img;
    return Raster(e, 0);  // a larger raster that fails (memory) falls back to the authored size
}

Vec2 TextureCache::NativeSize(const std::string& sprite) {
    Entry& e = Lookup(sprite);
    return e.kind == Entry::Kind::Failed ? Vec2{} : e.native;
}

}  // namespace ov
