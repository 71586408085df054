/*
 * Counts the pixels of a surface that match a condition, and the lines of a log. Pixels are read
 * as 32-bit ARGB values, so other formats do not work here.
 */
#pragma once
// Helpers for reading back the surfaces the text engine draws.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace ov::test {

/// Calls f(argb) for every pixel.
inline void ForEachPixel(SDL_Surface* s, const std::function<void(uint32_t)>& f) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may include padding, so the row is found before the cast.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) f(row[x]);
    }
    SDL_UnlockSurface(s);
}

inline int CountPixels(SDL_Surface* s, const std::function<bool(uint32_t)>& pred) {
    int n = 0;
    ForEachPixel(s, [&](uint32_t p) { n += pred(p) ? 1 : 0; });
    return n;
}

inline int OpaquePixels(SDL_Surface* s) {
    return CountPixels(s, [](uint32_t p) { return (p >> 24) == 255; });
}

inline int Lines(const std::string& log) {
    int n = 0;
    // Text after the last newline is not counted: "a\nb" gives 1.
    for (char c : log) n += c == '\n' ? 1 : 0;
    return n;
}

}  // namespace ov::test
