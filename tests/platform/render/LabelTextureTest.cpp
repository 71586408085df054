// A label whose box grows and shrinks while its text stays (a breathing button's caption, its
// shadow scaled with it) keeps one texture a font size, and every frame shows the pixels a surface
// laid out in that very box would; a label its box cuts gets a texture a box, as before.
#include <cmath>
#include <set>
#include <utility>

#include "RenderTestSupport.h"
#include "render/Painter.h"
#include "text/TextCache.h"
#include "text/TextStyle.h"

namespace ov::test {
namespace {

class LabelTextureTest : public RenderFixture {
protected:
    /// The pixel of SURFACE at (X, Y) mixed over the black background by its alpha.
    static Color Over(SDL_Surface* surface, int x, int y) {
        if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return kBackground;
        const uint32_t p = static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
        const float a = float(p >> 24) / 255;
        return {float((p >> 16) & 255) / 255 * a, float((p >> 8) & 255) / 255 * a, float(p & 255) / 255 * a, 1};
    }
};

TEST_F(LabelTextureTest, ABreathingCaptionKeepsATextureAFontSizeAndThePixelsOfItsBox) {
    struct Case {
        const char* what;
        const char* text;
        float width, height;  // of the box at the bottom of the breath
        int sizes;            // font sizes the breath goes through
        bool shared;          // false: the box cuts the text, each box its own texture
    };
    const Case cases[] = {
        {"a caption with room around it", "PLAY", 150, 60, 2, true},
        {"a caption cut by its box", "WWWWWWWWWW", 150, 30, 2, false},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.shadow = true;
        style.overflow = TextOverflow::Wrap;
        float breath = 1;
        const Rect at{20, 20, 0, 0};
        Rect box = at;
        const DrawerId id = renderer->AddOverlay(0, [&](Painter& p) { p.DrawText(c.text, style, box); });
        const uint64_t made = renderer->LabelTexturesMade();
        std::set<std::pair<int, int>> boxes;
        for (int i = 0; i < 24; ++i) {
            breath = 1 + 0.035f * (0.5f - 0.5f * std::cos(float(i) * 0.52f));
            box = {at.x, at.y, c.width * breath, c.height * breath};
            style.size = static_cast<int>(std::lround(40 * breath));
            style.shadowOffset = Vec2{0, -3} * breath;
            Frame();
            const int w = static_cast<int>(std::lround(box.w)), h = static_cast<int>(std::lround(box.h));
            boxes.insert({w, h});
            SDL_Surface* own = renderer->text().Render(c.text, style, w, h);
            ASSERT_NE(own, nullptr);
            int differing = 0, inked = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const Color want = Over(own, x, y);
                    // SDL's blending rounds down: up to two steps under the exact mix.
                    differing += !Near(Pixel(20 + x, 20 + y), want, 2.5f / 255);
                    inked += !Near(want, kBackground);
                }
            ASSERT_GT(inked, 100) << c.what;
            EXPECT_EQ(differing, 0) << c.what << ", frame " << i << ": not the pixels of a label of its box";
        }
        const uint64_t textures = renderer->LabelTexturesMade() - made;
        ASSERT_GT(boxes.size(), 4u) << c.what << ": the breath went through a few boxes";
        if (c.shared) {
            EXPECT_LE(textures, uint64_t(c.sizes)) << c.what;
        } else {
            EXPECT_EQ(textures, boxes.size()) << c.what;
        }
        renderer->RemoveOverlay(id);
    }
}

}  // namespace
}  // namespace ov::test
