#pragma once
// One line of text cut into runs (script, bidi level, face), measured, and drawn onto a surface.
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"
#include "text/FontSet.h"

struct SDL_Surface;

namespace ov {

/// A piece of a line drawn with one face in one direction; its text stays in logical order.
struct ShapedRun {
    std::string utf8;
    Face face = Face::Latin;
    Script script = Script::Common;
    bool rtl = false;
    const char* scriptTag = "Zyyy";  ///< the HarfBuzz script the run is shaped with
    int x = 0;      ///< left edge from the line's left edge
    int width = 0;
};

struct ShapedLine {
    std::u32string text;          ///< logical order
    bool rtlParagraph = false;
    std::vector<ShapedRun> runs;  ///< visual order, left to right
    int width = 0;
};

/// Vertical metrics in pixels at one size; descent is positive (below the baseline).
struct LineMetrics {
    int ascent = 0, descent = 0, lineSkip = 0;
};

class TextShaper {
public:
    TextShaper(FontSet& fonts, Face cjk, bool bold, int size);

    /// Runs and widths of a line (no line breaks inside).
    ShapedLine Shape(std::u32string_view line, bool rtlParagraph);

    /// The largest metrics among the faces; the Latin face when the list is empty.
    LineMetrics Metrics(const std::vector<Face>& faces);

    /// Draws the line with its left edge at x and its baseline at y, blended over what the
    /// ARGB8888 surface holds (straight alpha). With outline > 0 the glyphs are grown by that many
    /// pixels, which is how outlines are drawn behind the text.
    void Draw(const ShapedLine& line, SDL_Surface* target, int x, int baseline, Color color, int outline);

    int Size() const { return size_; }
    Face Cjk() const { return cjk_; }

private:
    TTF_Font* Prepare(const ShapedRun& run, int outline = 0);

    FontSet& fonts_;
    Face cjk_;
    bool bold_;
    int size_;
};

}  // namespace ov
