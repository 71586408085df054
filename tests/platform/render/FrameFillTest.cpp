// The frame's own blended fill must leave every pixel as SDL's software renderer's blended fill
// does, or a frame drawn in part would differ from the same frame drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/FrameFill.h"

namespace ov::test {
namespace {

// 256 x 256 pixels, together holding every value of every channel under every other's
// neighbours: each row and column meets all 256 values of a channel.
constexpr int kSide = 256;

// A surface with its own software renderer and a fixed starting picture. Tests make two, fill one
// through SDL and the other through FrameFill, and compare them. The surface is declared first
// because the renderer is created from it.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    Target() {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Alpha follows the column and red the row. Green takes all 256 values along any
                // row or column, as x ^ y with one side fixed repeats none; blue does too, since 7
                // and 3 are odd and so share no factor with 256.
                const uint32_t a = uint32_t(x), r = uint32_t(y), g = uint32_t(x ^ y),
                               b = uint32_t((x * 7 + y * 3) & 255);
                Pixels()[y * kSide + x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        // Set once here; SdlFill relies on it and sets only the colour.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    }
    ~Target() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // A copy would destroy the same renderer and surface twice.
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    uint32_t* Pixels() { return static_cast<uint32_t*>(surface->pixels); }
    std::vector<uint32_t> Shown() {
        // Carries out queued fills before the pixels are copied.
        SDL_RenderFlush(sdl);
        return {Pixels(), Pixels() + kSide * kSide};
    }
    void SdlFill(const SDL_FRect& r, SDL_Color c) {
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(sdl, &r);
    }
};

// The channels are bytes, and to_string prints them as numbers where a stream would print
// characters.
std::string Name(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

// The first pixel where the two differ, or -1.
int FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Expects two pictures of the same size. An index of 515 means row 2, column 3, as a row has
    // 256 pixels.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return int(i);
    return -1;
}

TEST(FrameFill, EveryAlphaOverEveryChannelValueGivesSdlsPixels) {
    const SDL_Color colours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {12, 200, 77, 0}, {255, 0, 128, 0}, {1, 254, 3, 0}};
    const SDL_FRect whole{0, 0, kSide, kSide};
    for (SDL_Color c : colours)
        for (int a = 1; a < 255; ++a) {
            c.a = Uint8(a);
            // New targets for each colour, since a second fill would start from pixels already
            // blended.
            Target sdl, own;
            sdl.SdlFill(whole, c);
            ASSERT_TRUE(FrameFill::Draw(own.sdl, own.surface, whole, c)) << Name(c);
            const int at = FirstDifference(sdl.Shown(), own.Shown());
            ASSERT_EQ(at, -1) << Name(c) << " at pixel " << at;
        }
}

TEST(FrameFill, ClipsQueuedCallsAndTheScreensEdgeAreKeptAsSdlKeepsThem) {
    struct Case {
        const char* what;
        SDL_FRect dst;
        std::optional<SDL_Rect> clip;
    };
    const Case cases[] = {
        {"inside, a width of no four pixels", {9, 20, 103, 50}, std::nullopt},
        {"over the edges", {-30, -40, 400, 100}, std::nullopt},
        {"in a clip", {0, 0, kSide, kSide}, SDL_Rect{40, 50, 60, 70}},
        {"half out of the clip", {80, 80, 100, 100}, SDL_Rect{40, 50, 60, 70}},
        {"outside the clip", {200, 200, 20, 20}, SDL_Rect{40, 50, 60, 70}},
        {"the clip for nothing", {0, 0, kSide, kSide}, SDL_Rect{-10, -10, 1, 1}},
        {"off the screen", {300, 10, 20, 20}, std::nullopt},
    };
    const SDL_Color c{90, 160, 30, 140};
    for (const Case& k : cases) {
        Target sdl, own;
        for (Target* t : {&sdl, &own}) {
            // A blended call queued before the fill must land under it.
            const SDL_FRect under{5, 5, 120, 120};
            t->SdlFill(under, {250, 10, 10, 100});
            // Set after the first fill, so that one lies unclipped under the clipped one.
            if (k.clip) SDL_RenderSetClipRect(t->sdl, &*k.clip);
        }
        sdl.SdlFill(k.dst, c);
        // True means the fill has been dealt with, not that a pixel changed: the cases outside the
        // clip and off the screen expect it too.
        ASSERT_TRUE(FrameFill::Draw(own.sdl, own.surface, k.dst, c)) << k.what;
        EXPECT_EQ(FirstDifference(sdl.Shown(), own.Shown()), -1) << k.what;
    }
}

TEST(FrameFill, FillsItCannotDrawTheSameAreLeftToSdlUntouched) {
    Target t;
    // Kept for the single comparison at the end, which would show a pixel changed by any of the
    // refused fills.
    const std::vector<uint32_t> before = t.Shown();
    const SDL_Color half{10, 20, 30, 128};
    EXPECT_FALSE(FrameFill::Draw(t.sdl, t.surface, {0.5f, 0, 10, 10}, half)) << "part pixels";
    EXPECT_FALSE(FrameFill::Draw(t.sdl, t.surface, {0, 0, 10, 10}, {10, 20, 30, 255})) << "opaque";
    EXPECT_FALSE(FrameFill::Draw(t.sdl, nullptr, {0, 0, 10, 10}, half)) << "no frame";
    SDL_RenderSetScale(t.sdl, 2, 2);
    EXPECT_FALSE(FrameFill::Draw(t.sdl, t.surface, {0, 0, 10, 10}, half)) << "scaled";
    // Each state is put back before the next check, so every refusal has just one cause.
    SDL_RenderSetScale(t.sdl, 1, 1);
    const SDL_Rect corner{0, 0, 100, 100};
    SDL_RenderSetViewport(t.sdl, &corner);
    EXPECT_FALSE(FrameFill::Draw(t.sdl, t.surface, {0, 0, 10, 10}, half)) << "a viewport";
    SDL_RenderSetViewport(t.sdl, nullptr);
    SDL_Texture* other = SDL_CreateTexture(t.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
    ASSERT_NE(other, nullptr);
    SDL_SetRenderTarget(t.sdl, other);
    EXPECT_FALSE(FrameFill::Draw(t.sdl, t.surface, {0, 0, 10, 10}, half)) << "another target";
    // Back to the surface before the texture is destroyed and the pixels are compared.
    SDL_SetRenderTarget(t.sdl, nullptr);
    SDL_DestroyTexture(other);
    EXPECT_EQ(FirstDifference(before, t.Shown()), -1);
}

}  // namespace
}  // namespace ov::test
