// A label whose text keeps changing in its place (the run timer) is drawn from the glyph atlas:
// no new texture at each change, and the same picture as the label drawn as one texture.
#include "RenderTestSupport.h"
#include "render/Painter.h"
#include "text/TextStyle.h"

namespace ov::test {
namespace {

class GlyphAtlasTest : public RenderFixture {};

TEST_F(GlyphAtlasTest, ATimerDrawsFromTheAtlasAndLooksAsItsLabelWould) {
    struct Case {
        const char* what;
        TextStyle style;
        bool fromAtlas;  // an outline or a shadow is drawn over the neighbouring glyphs: a label
    };
    TextStyle timer;
    timer.size = 34;
    timer.bold = true;
    timer.overflow = TextOverflow::Overflow;
    TextStyle left = timer;
    left.align = TextAlign::MiddleLeft;
    left.bold = false;
    left.size = 21;
    TextStyle outlined = timer;
    outlined.outline = true;
    const Case cases[] = {
        {"bold, centred", timer, true},
        {"plain, to the left", left, true},
        {"outlined", outlined, false},
    };
    for (const Case& c : cases) {
        // The same text in two places: the first keeps changing and ends on the second's text,
        // which never changes and so stays one label texture.
        std::string changing = "00:00:00";
        const std::string still = "01:23:45";
        const Rect a{10, 10, 200, 60}, b{10, 100, 200, 60};
        const DrawerId id = renderer->AddOverlay(0, [&](Painter& p) {
            p.DrawText(changing, c.style, a);
            p.DrawText(still, c.style, b);
        });
        Frame();
        const uint64_t made = renderer->LabelTexturesMade();
        for (int i = 1; i < 60; ++i) {
            changing = "00:00:" + std::to_string(10 + i);
            Frame();
        }
        changing = still;
        Frame();
        const uint64_t newTextures = renderer->LabelTexturesMade() - made;
        if (c.fromAtlas) {
            EXPECT_LE(newTextures, 2u) << c.what << ": a texture at each change";
            EXPECT_GT(renderer->AtlasGlyphs(), 0u) << c.what;
        } else {
            EXPECT_GE(newTextures, 59u) << c.what;
        }
        int differing = 0, inked = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; x += 1) {
                const Color p = Pixel(10 + x, 10 + y), q = Pixel(10 + x, 100 + y);
                differing += !Near(p, q, 1.5f / 255);
                inked += !Near(q, kBackground);
            }
        EXPECT_GT(inked, 300) << c.what << ": the text was drawn";
        EXPECT_EQ(differing, 0) << c.what << ": the changing label, now showing the still one's text, looks otherwise";
        renderer->RemoveOverlay(id);
    }
}

}  // namespace
}  // namespace ov::test
