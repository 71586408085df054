#include "render/FrameFill.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ov {

namespace {

/// x / 255 rounded down, for each of the two 16-bit lanes of X (each at most 255 * 255).
inline uint32_t LanesOver255(uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; }

bool Whole(float v) { return std::floor(v) == v && std::fabs(v) < 1e7f; }

}  // namespace

void FrameFill::Blend(SDL_Surface* frame, SDL_Rect area, SDL_Color c) {
    if (!frame || frame->format->format != SDL_PIXELFORMAT_ARGB8888 || c.a == 0 || c.a == 255) return;
    const SDL_Rect bounds{0, 0, frame->w, frame->h};
    SDL_Rect at;
    if (!SDL_IntersectRect(&area, &bounds, &at)) return;
    const uint32_t a = c.a, inva = 255 - a;
    // The colour is weighted by its alpha once: what every pixel adds after its own share.
    const uint32_t add = (a << 24) | (c.r * a / 255 << 16) | (c.g * a / 255 << 8) | (c.b * a / 255);
    const bool locked = SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) == 0;
    if (SDL_MUSTLOCK(frame) && !locked) return;
    for (int y = at.y; y < at.y + at.h; ++y) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) + ptrdiff_t(y) * frame->pitch) + at.x;
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time, the same sums as below in each 32-bit lane.
        const __m128i mask = _mm_set1_epi32(0x00FF00FF), one = _mm_set1_epi32(0x00010001);
        const __m128i weight = _mm_set1_epi16(short(inva)), plus = _mm_set1_epi32(int(add));
        const auto over255 = [&](__m128i v) {
            const __m128i high = _mm_and_si128(_mm_srli_epi32(v, 8), mask);
            return _mm_and_si128(_mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(v, one), high), 8), mask);
        };
        for (; x + 4 <= at.w; x += 4) {
            __m128i* at4 = reinterpret_cast<__m128i*>(row + x);
            const __m128i p = _mm_loadu_si128(at4);
            const __m128i blueRed = over255(_mm_mullo_epi16(_mm_and_si128(p, mask), weight));
            const __m128i greenAlpha = over255(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(p, 8), mask), weight));
            _mm_storeu_si128(at4, _mm_add_epi32(_mm_or_si128(blueRed, _mm_slli_epi32(greenAlpha, 8)), plus));
        }
#endif
        for (; x < at.w; ++x) {
            const uint32_t p = row[x];
            const uint32_t blueRed = LanesOver255((p & 0x00FF00FFu) * inva);
            const uint32_t greenAlpha = LanesOver255(((p >> 8) & 0x00FF00FFu) * inva);
            row[x] = (blueRed | (greenAlpha << 8)) + add;
        }
    }
    if (locked) SDL_UnlockSurface(frame);
}

bool FrameFill::Draw(SDL_Renderer* sdl, SDL_Surface* frame, const SDL_FRect& dst, SDL_Color c) {
    if (!sdl || !frame || c.a == 0 || c.a == 255 || frame->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (!Whole(dst.x) || !Whole(dst.y) || !Whole(dst.w) || !Whole(dst.h) || dst.w <= 0 || dst.h <= 0) return false;
    if (SDL_GetRenderTarget(sdl) != nullptr) return false;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(sdl, &sx, &sy);
    SDL_Rect view;
    SDL_RenderGetViewport(sdl, &view);
    if (sx != 1 || sy != 1 || view.x != 0 || view.y != 0 || view.w != frame->w || view.h != frame->h) return false;
    SDL_Rect area{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    if (SDL_RenderIsClipEnabled(sdl)) {
        SDL_Rect clip, cut;
        SDL_RenderGetClipRect(sdl, &clip);
        if (!SDL_IntersectRect(&area, &clip, &cut)) return true;  // all of it outside the clip
        area = cut;
    }
    // What SDL has queued lands first, so the fill goes over it as it would in order.
    SDL_RenderFlush(sdl);
    Blend(frame, area, c);
    return true;
}

}  // namespace ov
