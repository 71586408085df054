#include "render/TextTextureCache.h"

#include <SDL.h>

namespace ov {

TextTextureCache::TextTextureCache(SDL_Renderer* sdl, TextCache& text) : sdl_(sdl), text_(text) {}

TextTextureCache::~TextTextureCache() { Reset(nullptr); }

void TextTextureCache::Reset(SDL_Renderer* sdl) {
    for (auto& [key, label] : labels_)
        if (label.texture) SDL_DestroyTexture(label.texture);
    labels_.clear();
    sdl_ = sdl;
}

const LabelTexture* TextTextureCache::Get(std::string_view utf8, const TextStyle& style, int width, int height) {
    if (!sdl_ || width <= 0 || height <= 0) return nullptr;
    const uint64_t key = TextCache::Key(utf8, style, width, height);
    if (auto it = labels_.find(key); it != labels_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    LabelTexture label;
    SDL_Surface* surface = text_.Render(utf8, style, width, height, &label.offset);
    if (!surface) return nullptr;
    label.texture = SDL_CreateTextureFromSurface(sdl_, surface);
    if (!label.texture) return nullptr;
    ++made_;
    SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    label.width = surface->w;
    label.height = surface->h;
    label.lastUsed = frame_;
    return &labels_.emplace(key, label).first->second;
}

void TextTextureCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;  // a sweep every half second is plenty
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (it->second.lastUsed + kKeepFrames < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ov
