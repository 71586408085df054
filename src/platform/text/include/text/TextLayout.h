#pragma once
// Lines of a text in a box: wrapping, explicit line breaks, alignment, ellipsis and best fit.
#include <string_view>
#include <vector>

#include "text/TextShaper.h"
#include "text/TextStyle.h"

namespace ov {

struct LaidOutLine {
    ShapedLine shaped;
    int x = 0;         ///< left edge from the box's left edge (negative when it overflows)
    int baseline = 0;  ///< from the box's top edge
};

struct TextLayoutResult {
    std::vector<LaidOutLine> lines;
    int size = 0;          ///< pixel size used; BestFit may have shrunk it
    bool bold = false;
    Face cjk = Face::Chinese;
    LineMetrics metrics;
    int lineAdvance = 0;   ///< baseline to baseline
    int top = 0;           ///< top of the first line from the box's top edge
    int blockHeight = 0;
    bool fits = true;      ///< every line within the width and all lines within the height
    bool truncated = false;  ///< Ellipsis (or BestFit at minSize) cut text off
};

/// Lays out UTF-8 text in a box of width x height pixels. "\n" starts a new paragraph; a
/// paragraph whose first strong character is right to left turns left alignment into right.
TextLayoutResult LayoutText(FontSet& fonts, std::string_view utf8, const TextStyle& style, int width, int height);

}  // namespace ov
