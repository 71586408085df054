/*
 * Hands out SDL textures for text labels, found again by a hash of text, style and box. Get looks
 * in labels_ first, then for a texture in forms_ that several boxes can share, and only then
 * renders and uploads. A label with a nonzero form borrows its texture from forms_, so it must not
 * destroy it. EndFrame advances frame_, the clock against which both maps' lastUsed stamps are
 * judged.
 */
#include "render/TextTextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace ov {

TextTextureCache::TextTextureCache(SDL_Renderer* sdl, TextCache& text) : sdl_(sdl), text_(text) {}

TextTextureCache::~TextTextureCache() { Reset(nullptr); }

// Call this while the old renderer still exists, because SDL frees a renderer's textures along
// with it. After a null renderer, Get returns null until the next Reset.
void TextTextureCache::Reset(SDL_Renderer* sdl) {
    for (auto& [key, entry] : labels_)
        if (entry.form == 0 && entry.label.texture) SDL_DestroyTexture(entry.label.texture);
    labels_.clear();
    for (auto& [key, form] : forms_) SDL_DestroyTexture(form.texture);
    forms_.clear();
    sdl_ = sdl;
}

const TextTextureCache::FormTexture* TextTextureCache::MakeForm(const TextForm& form, SDL_Surface* surface) {
    // The scan below reads the pixels directly as 32-bit words with alpha on top, so any other
    // layout, or a surface that needs locking, is turned away.
    if (form.key == 0 || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface)) return nullptr;
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    // Text on an edge may go on beyond it; a blank label has nothing to share.
    if (x1 < 0 || x0 == 0 || y0 == 0 || x1 == surface->w - 1 || y1 == surface->h - 1) return nullptr;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // The cut borrows the surface's pixels and keeps its full pitch, so the surface must outlive
    // it; freeing the cut leaves those pixels alone.
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y0) * surface->pitch + x0 * 4, w, h, 32,
        surface->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!cut) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl_, cut);
    SDL_FreeSurface(cut);
    if (!texture) return nullptr;
    ++made_;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Stored relative to the anchor: pixels starting at 12 with the anchor at 10 give 2, and land
    // at 32 in a box whose anchor is 30.
    return &(forms_[form.key] = FormTexture{texture, x0 - form.x, y0 - form.y, w, h, frame_});
}

const LabelTexture* TextTextureCache::Get(std::string_view utf8, const TextStyle& style, int width, int height) {
    if (!sdl_ || width <= 0 || height <= 0) return nullptr;
    const uint64_t key = TextCache::Key(utf8, style, width, height);
    if (auto it = labels_.find(key); it != labels_.end()) {
        it->second.label.lastUsed = frame_;
        if (it->second.form != 0) forms_[it->second.form].lastUsed = frame_;
        return &it->second.label;
    }
    const TextForm form = text_.Form(utf8, style, width, height);
    const FormTexture* shared = nullptr;
    if (auto it = forms_.find(form.key); form.key != 0 && it != forms_.end()) {
        // The text's pixels lie where they would in a surface of this box, unless it cuts them.
        const FormTexture& f = it->second;
        const int x = form.x + f.x, y = form.y + f.y;
        // Demands the same clear margin as MakeForm: in a box 100 wide, text at 12 may be 87 wide,
        // but not 88.
        if (x > 0 && y > 0 && x + f.width < width && y + f.height < height) shared = &f;
    }
    Label entry;
    if (!shared) {
        SDL_Surface* surface = text_.Render(utf8, style, width, height, &entry.label.offset);
        if (!surface) return nullptr;
        // A form already held but cut by this box stays as it is, since overwriting it would lose
        // a texture other labels may show.
        if (!forms_.contains(form.key)) shared = MakeForm(form, surface);
        if (!shared) {
            entry.label.texture = SDL_CreateTextureFromSurface(sdl_, surface);
            if (!entry.label.texture) return nullptr;
            ++made_;
            SDL_SetTextureBlendMode(entry.label.texture, SDL_BLENDMODE_BLEND);
            entry.label.width = surface->w;
            entry.label.height = surface->h;
        }
    }
    if (shared) {
        entry.form = form.key;
        entry.label.texture = shared->texture;
        entry.label.width = shared->width;
        entry.label.height = shared->height;
        entry.label.offset = {form.x + shared->x, form.y + shared->y};
        forms_[form.key].lastUsed = frame_;
    }
    entry.label.lastUsed = frame_;
    return &labels_.emplace(key, entry).first->second.label;
}

void TextTextureCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;  // a sweep every half second is plenty
    // A box showing a form marks the form used with it, so a form outlives the boxes showing it.
    std::erase_if(labels_, [&](const auto& item) {
        const Label& entry = item.second;
        // Adding to lastUsed avoids unsigned wraparound in early frames. A label last used in
        // frame 25 survives the sweep at 120 and goes at 150.
        if (entry.label.lastUsed + kKeepFrames >= frame_) return false;
        if (entry.form == 0) SDL_DestroyTexture(entry.label.texture);
        return true;
    });
    std::erase_if(forms_, [&](const auto& item) {
        if (item.second.lastUsed + kKeepFrames >= frame_) return false;
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace ov
