#include "render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>

#include "base/Log.h"
#include "data/BoundedFile.h"
#include "render/AheadRasters.h"
#include "render/DrawRecorder.h"
#include "render/RasterCache.h"
#include "render/SvgSize.h"

namespace ov {

namespace {
constexpr int kMaxRasterSide = 4096;
// The largest picture shipped is 17 kB.
constexpr size_t kMaxSvgBytes = 4 << 20;
constexpr int kMinExponent = -3, kMaxExponent = 2;
// Composed pictures are small (walls, panels, spikes); a screen changing every frame must not
// pile them up.
constexpr size_t kMaxComposed = 384;
}  // namespace

struct TextureCache::Entry {
    enum class Kind { Failed, Png, Svg } kind = Kind::Failed;
    std::string sprite;
    std::filesystem::path file;
    Vec2 native{};
    std::map<int, SpriteImage> rasters;                 // by scale exponent; a PNG has only 0
    std::map<std::pair<int, int>, SpriteImage> sized;   // an SVG at the exact sizes it is drawn at
};

TextureCache::TextureCache(SDL_Renderer* sdl, Resolver resolve)
    : sdl_(sdl),
      resolve_(std::move(resolve)),
      rastersLock_(std::make_unique<std::mutex>()),
      ahead_(std::make_unique<AheadRasters>()) {}

TextureCache::~TextureCache() {
    ahead_.reset();  // its worker may be using the raster folder
    DestroyAll();
}

void TextureCache::DestroyAll() {
    ++generation_;
    for (auto& [path, e] : entries_) {
        for (auto& [k, img] : e->rasters)
            if (img.texture) SDL_DestroyTexture(img.texture);
        for (auto& [k, img] : e->sized)
            if (img.texture) SDL_DestroyTexture(img.texture);
    }
    entries_.clear();
    for (auto& [key, img] : composed_)
        if (img.texture) SDL_DestroyTexture(img.texture);
    composed_.clear();
    askedOnce_.clear();
}

void TextureCache::Reset(SDL_Renderer* sdl) {
    DestroyAll();
    sdl_ = sdl;
}

void TextureCache::Drop(SpriteImage& img) {
    if (img.texture) SDL_DestroyTexture(img.texture);
    img.texture = nullptr;
    ++generation_;
}

size_t TextureCache::HeldBytes() const {
    size_t bytes = 0;
    auto add = [&](const SpriteImage& img) { bytes += size_t(img.width) * img.height * 4; };
    for (const auto& [path, e] : entries_) {
        for (const auto& [k, img] : e->rasters) add(img);
        for (const auto& [k, img] : e->sized) add(img);
    }
    for (const auto& [key, img] : composed_) add(img);
    return bytes + ahead_->HeldBytes();
}

size_t TextureCache::Trim() {
    size_t held = HeldBytes();
    if (held <= budget_) return 0;
    // Oldest first; among pictures of one age, the largest (the fewest to remake).
    struct Candidate {
        uint64_t used;
        size_t bytes;
        std::function<void()> drop;
    };
    std::vector<Candidate> all;
    const uint64_t keep = std::min(setStart_, tick_ - 1);
    for (auto& [path, e] : entries_) {
        Entry* entry = e.get();
        for (auto& [k, img] : e->rasters)
            if (img.used < keep)
                all.push_back({img.used, size_t(img.width) * img.height * 4, [this, entry, k = k] {
                                   Drop(entry->rasters.at(k));
                                   entry->rasters.erase(k);
                               }});
        for (auto& [k, img] : e->sized)
            if (img.used < keep)
                all.push_back({img.used, size_t(img.width) * img.height * 4, [this, entry, k = k] {
                                   Drop(entry->sized.at(k));
                                   entry->sized.erase(k);
                               }});
    }
    for (auto& [key, img] : composed_)
        if (img.used < keep)
            all.push_back({img.used, size_t(img.width) * img.height * 4, [this, key = key] {
                               Drop(composed_.at(key));
                               composed_.erase(key);
                           }});
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        return a.used != b.used ? a.used < b.used : a.bytes > b.bytes;
    });
    size_t dropped = 0;
    for (Candidate& c : all) {
        if (held <= budget_) break;
        c.drop();
        held -= c.bytes;
        ++dropped;
    }
    return dropped;
}

void TextureCache::ForgetPlanned() {
    ahead_->Clear();
    planned_.clear();
    planOrder_.clear();
}

void TextureCache::WaitForPlanned() { ahead_->WaitIdle(); }

size_t TextureCache::PlannedBytes() const { return ahead_->HeldBytes(); }

size_t TextureCache::TextureCount() const {
    size_t n = 0;
    for (const auto& [path, e] : entries_) n += e->rasters.size() + e->sized.size();
    n += composed_.size();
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
    // The frame is ARGB8888: a texture of another layout (the rasteriser's RGBA) would be
    // converted pixel by pixel at every copy.
    SDL_Texture* t = nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            t = SDL_CreateTextureFromSurface(sdl, argb);
            SDL_FreeSurface(argb);
        }
    }
    if (!t) t = SDL_CreateTextureFromSurface(sdl, surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

bool AllOpaque(SDL_Surface* s) {
    const Uint32 amask = s->format->Amask;
    if (amask == 0) return s->format->BytesPerPixel >= 3;  // no alpha channel at all
    if (s->format->BytesPerPixel != 4) return false;       // paletted: treat as see-through
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & amask) != amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

/// SURFACE brought to exactly W x H with the same linear filter a scaled copy would use; the
/// input is freed. Null when it cannot be.
SDL_Surface* StretchTo(SDL_Surface* surface, int w, int h) {
    if (surface->w == w && surface->h == h) return surface;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
    if (out && SDL_SoftStretchLinear(surface, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_FreeSurface(surface);
    return out;
}

/// The top-left WxH of SURFACE; the input is freed. Null when it cannot be.
SDL_Surface* CutTo(SDL_Surface* surface, int w, int h) {
    if (surface->w == w && surface->h == h) return surface;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_Rect part{0, 0, w, h};
    if (out && SDL_BlitSurface(surface, &part, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_FreeSurface(surface);
    return out;
}

std::string Describe(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

void TextureCache::Report(const std::string& sprite, const std::string& line) {
    if (reported_.insert(sprite).second) Log::Warning(line);
}

void TextureCache::Failed(Entry& e, const std::string& sprite) {
    Report(sprite, "sprite \"" + sprite + "\" could not be decoded from " + e.file.string() + " (" + SDL_GetError() +
                       "); it is not drawn");
    e.kind = Entry::Kind::Failed;
}

TextureCache::Entry& TextureCache::Lookup(const std::string& sprite) {
    if (auto it = entries_.find(sprite); it != entries_.end()) return *it->second;
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.sprite = sprite;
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
    if (e.kind == Entry::Kind::Svg) {
        // Most SVGs are drawn at another size than their own: their size comes from the file,
        // and the first raster is made at the size they are drawn at.
        std::string document, why;
        if (!BoundedFile::Read(e.file, kMaxSvgBytes, document, why)) {
            Report(sprite, "sprite \"" + sprite + "\": " + e.file.string() + " " + why + "; it is not drawn");
            e.kind = Entry::Kind::Failed;
            return e;
        }
        // A picture that says it is larger than any raster made of it would have its first
        // raster take all memory.
        if (const auto most = SvgSize::Largest(document);
            most && (most->x > kMaxRasterSide || most->y > kMaxRasterSide)) {
            Report(sprite, "sprite \"" + sprite + "\": " + e.file.string() + " declares a size of " + Describe(most->x) +
                               " x " + Describe(most->y) + " pixels, more than " + std::to_string(kMaxRasterSide) +
                               " on a side; it is not drawn");
            e.kind = Entry::Kind::Failed;
            return e;
        }
        if (auto size = SvgSize::Declared(document)) {
            e.native = *size;
            return e;
        }
    }
    // A PNG, or an SVG that does not say its size plainly: the 1x raster tells.
    if (!Raster(e, 0)) Failed(e, sprite);
    return e;
}

const SpriteImage* TextureCache::Store(Entry& e, SDL_Surface* surface, SpriteImage* slot, std::optional<bool> opaque) {
    if (!surface) return nullptr;
    if (surface->w <= 0 || surface->h <= 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    slot->texture = MakeTexture(sdl_, surface);
    slot->width = surface->w;
    slot->height = surface->h;
    slot->opaque = opaque ? *opaque : AllOpaque(surface);
    SDL_FreeSurface(surface);
    if (!slot->texture) return nullptr;
    if (e.native.x <= 0 || e.native.y <= 0) e.native = {static_cast<float>(slot->width), static_cast<float>(slot->height)};
    slot->native = e.native;
    return slot;
}

const SpriteImage* TextureCache::Raster(Entry& e, int exponent) {
    if (e.kind == Entry::Kind::Png) exponent = 0;
    if (auto it = e.rasters.find(exponent); it != e.rasters.end()) {
        it->second.used = tick_;
        return &it->second;
    }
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
    SpriteImage img;
    if (!Store(e, surface, &img)) return nullptr;
    img.used = tick_;
    return &e.rasters.emplace(exponent, img).first->second;
}

const SpriteImage* TextureCache::Get(const std::string& sprite, float drawScale) {
    Entry& e = Lookup(sprite);
    if (e.kind == Entry::Kind::Failed) return nullptr;
    const int k = e.kind == Entry::Kind::Svg ? SvgScaleExponent(e.native, drawScale) : 0;
    if (const SpriteImage* img = Raster(e, k)) return img;
    // A larger raster that fails (memory) falls back to the authored size.
    if (const SpriteImage* img = Raster(e, 0)) return img;
    if (sdl_) Failed(e, sprite);
    return nullptr;
}

void TextureCache::KeepRastersIn(const std::filesystem::path& dir) {
    ForgetPlanned();
    ahead_->WaitIdle();
    std::lock_guard<std::mutex> hold(*rastersLock_);
    rasters_ = std::make_unique<RasterCache>(dir);
}

uint64_t TextureCache::RastersReadBack() const {
    std::lock_guard<std::mutex> hold(*rastersLock_);
    return rasters_ ? rasters_->Hits() : 0;
}

namespace {

/// DOCUMENT rasterised at W x H, read back from FOLDER (under LOCK) when kept there, and kept
/// there when worth it. Null when it cannot be.
SDL_Surface* Rasterise(const std::string& document, int w, int h, RasterCache* folder, std::mutex& lock) {
    const bool keep = folder && RasterCache::WorthKeeping(w, h);
    if (keep) {
        std::lock_guard<std::mutex> hold(lock);
        if (SDL_Surface* kept = folder->Load(document, w, h)) return kept;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (surface && keep) {
        std::lock_guard<std::mutex> hold(lock);
        folder->Save(document, w, h, surface);
    }
    return surface;
}

/// The SVG FILE (of authored size NATIVE) as a raster of exactly WIDTH x HEIGHT, or null.
SDL_Surface* MakeSizedSurface(const std::filesystem::path& file, Vec2 native, int width, int height,
                              RasterCache* folder, std::mutex& lock) {
    std::string document, why;
    if (!BoundedFile::Read(file, kMaxSvgBytes, document, why)) return nullptr;
    // The rasteriser keeps the aspect, so it is asked for the scale that covers both axes. A
    // picture less than a pixel too large is cut to size (its last, partly covered row or
    // column would make an opaque picture see-through); another aspect is brought to size with
    // the linear filter a scaled copy would have used.
    const float scale = std::max(width / std::max(native.x, 1.0f), height / std::max(native.y, 1.0f));
    const int coverW = static_cast<int>(std::ceil(native.x * scale - 1e-3f));
    const int coverH = static_cast<int>(std::ceil(native.y * scale - 1e-3f));
    SDL_Surface* surface = Rasterise(document, coverW, coverH, folder, lock);
    if (surface && surface->w >= width && surface->h >= height && surface->w - width <= 1 && surface->h - height <= 1)
        return CutTo(surface, width, height);
    return surface ? StretchTo(surface, width, height) : nullptr;
}

std::string SizedKey(const std::filesystem::path& file, int w, int h) {
    return file.string() + "|" + std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

const SpriteImage* TextureCache::MakeSized(Entry& e, int w, int h, SpriteImage* slot) {
    const std::string key = SizedKey(e.file, w, h);
    if (planned_.erase(key)) {
        if (const AheadRasters::Made made = ahead_->Take(key); made.surface) {
            ++takenAhead_;
            return Store(e, made.surface, slot, made.opaque);
        }
    }
    return Store(e, MakeSizedSurface(e.file, e.native, w, h, rasters_.get(), *rastersLock_), slot);
}

void TextureCache::Plan(const Entry& e, int w, int h) {
    const std::string key = SizedKey(e.file, w, h);
    if (ahead_->Has(key)) return;
    planned_[key] = {e.sprite, w, h};
    planOrder_.push_back(key);
    RasterCache* folder = rasters_.get();
    std::mutex* lock = rastersLock_.get();
    ahead_->Add(key, size_t(w) * h * 4, [file = e.file, native = e.native, w, h, folder, lock] {
        AheadRasters::Made made{MakeSizedSurface(file, native, w, h, folder, *lock)};
        SDL_Surface*& s = made.surface;
        // Brought into the frame's layout here, as MakeTexture would on the main thread.
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888)
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
                SDL_FreeSurface(s);
                s = argb;
            }
        made.opaque = s && AllOpaque(s);
        return made;
    });
}

size_t TextureCache::AdoptPlanned(size_t maxBytes) {
    // In the order the level asks for them: a sprite keeps only its first few sizes as rasters
    // of their own, and they must be the ones the level would have made first.
    size_t bytes = 0, adopted = 0;
    while (bytes < maxBytes && sdl_ && !planOrder_.empty()) {
        const std::string key = planOrder_.front();
        auto it = planned_.find(key);
        if (it != planned_.end() && !ahead_->Finished(key) && ahead_->Has(key)) break;  // not made yet
        planOrder_.pop_front();
        if (it == planned_.end()) continue;  // taken by a request meanwhile
        const PlannedFor p = it->second;
        planned_.erase(it);
        const AheadRasters::Made made = ahead_->Take(key);
        if (!made.surface) continue;
        bytes += size_t(p.w) * p.h * 4;
        // Placed where GetSized would have put it, under the same rule for the sizes kept.
        Entry& e = Lookup(p.sprite);
        const std::pair<int, int> size{p.w, p.h};
        if (e.kind != Entry::Kind::Svg || e.sized.count(size) ||
            static_cast<int>(e.sized.size()) >= kMaxSizesPerSprite) {
            SDL_FreeSurface(made.surface);
            continue;
        }
        SpriteImage img;
        if (!Store(e, made.surface, &img, made.opaque)) continue;
        img.used = tick_;
        e.sized.emplace(size, img);
        ++takenAhead_;
        ++adopted;
    }
    return adopted;
}

const SpriteImage* TextureCache::GetSized(const std::string& sprite, int width, int height) {
    Entry& e = Lookup(sprite);
    if (e.kind == Entry::Kind::Failed) return nullptr;
    const float scale = std::max(width / std::max(e.native.x, 1.0f), height / std::max(e.native.y, 1.0f));
    if (e.kind != Entry::Kind::Svg || width < 1 || height < 1 || width > kMaxRasterSide || height > kMaxRasterSide)
        return Get(sprite, scale);
    if (width == static_cast<int>(e.native.x) && height == static_cast<int>(e.native.y)) return Get(sprite, 1);
    const std::pair<int, int> key{width, height};
    if (auto it = e.sized.find(key); it != e.sized.end()) {
        it->second.used = tick_;
        return &it->second;
    }
    if (static_cast<int>(e.sized.size()) >= kMaxSizesPerSprite || !sdl_) return Get(sprite, scale);
    if (planning_) {
        Plan(e, width, height);
        return nullptr;
    }
    SpriteImage img;
    if (!MakeSized(e, width, height, &img)) return Get(sprite, scale);
    img.used = tick_;
    return &e.sized.emplace(key, img).first->second;
}

const SpriteImage* TextureCache::Composed(const std::string& key, int width, int height, bool opaque,
                                          const std::function<void()>& paint) {
    if (auto it = composed_.find(key); it != composed_.end()) {
        it->second.used = tick_;
        return &it->second;
    }
    // A level planned ahead leaves no trace here: composing is cheap, and done when it loads.
    if (planning_ || !composing_ || !sdl_ || width < 1 || height < 1 || width > kMaxRasterSide ||
        height > kMaxRasterSide)
        return nullptr;
    if (!preparing_ && askedOnce_.insert(key).second) {
        if (askedOnce_.size() > 4 * kMaxComposed) askedOnce_ = {key};
        return nullptr;
    }
    if (composed_.size() >= kMaxComposed) {
        ++generation_;
        for (auto& [k, img] : composed_) SDL_DestroyTexture(img.texture);
        composed_.clear();
    }
    SDL_Texture* texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(sdl_);
    if (SDL_SetRenderTarget(sdl_, texture) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    DrawRecorder* recorder = DrawRecorder::Attached();
    DrawRecorder::Attach(nullptr);  // composing draws into a texture, not on the screen
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    paint();
    SDL_SetRenderTarget(sdl_, before);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    DrawRecorder::Attach(recorder);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SpriteImage img;
    img.texture = texture;
    img.width = width;
    img.height = height;
    img.native = {static_cast<float>(width), static_cast<float>(height)};
    img.opaque = opaque;
    img.used = tick_;
    askedOnce_.erase(key);
    return &composed_.emplace(key, img).first->second;
}

Vec2 TextureCache::NativeSize(const std::string& sprite) {
    Entry& e = Lookup(sprite);
    return e.kind == Entry::Kind::Failed ? Vec2{} : e.native;
}

}  // namespace ov
