/*
 * Turns a UTF-8 string into positioned, shaped lines for a pixel box. LayoutText decodes the text,
 * splits it into paragraphs and has Build wrap and measure them through a TextShaper of one size;
 * BestFit repeats that at several sizes, and Truncate may then shorten the result. Lines carries
 * the shaped lines together with metrics taken over their faces, so Measure has to run again
 * whenever the lines change. Alignment comes last, because it needs the final line widths and
 * block height.
 */
#include "text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace ov {
namespace {

constexpr int kMaxSize = 512;  // beyond this a glyph cache of one label would be enormous

bool IsSpace(char32_t c) { return c == U' ' || c == 0x3000 || c == 0xA0; }

bool IsCjk(char32_t c) {
    const Script s = ScriptOf(c);
    return s == Script::Han || s == Script::Japanese || s == Script::Hangul || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

/// Characters a line must not start with (closing marks, small kana) or end with (opening marks).
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kList =
        U"、。，．：；！？）」』】〕〉》〙〗〟ー々ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ・…"
        U"!?,.:;)]}%！），．：；？］｝";
    return kList.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kList = U"（「『【〔〈《〘〖〝([{［｛";
    return kList.find(c) != std::u32string_view::npos;
}

/// breakBefore[i]: a line may start at i. After spaces, and on either side of CJK characters.
std::vector<bool> BreakOpportunities(std::u32string_view p) {
    // Index 0 and index p.size() stay false; WrapParagraph accepts the paragraph's end as a
    // candidate by itself.
    std::vector<bool> can(p.size() + 1, false);
    for (size_t i = 1; i < p.size(); ++i) {
        const char32_t prev = p[i - 1], cur = p[i];
        // No line starts at a space, so a run of spaces stays with the word before it: "ab  cd"
        // can break only at index 4.
        if (IsSpace(cur)) continue;
        if (IsSpace(prev)) {
            can[i] = true;
        } else if ((IsCjk(cur) || IsCjk(prev)) && !NoLineStart(cur) && !NoLineEnd(prev)) {
            can[i] = true;
        }
    }
    return can;
}

std::u32string_view TrimEnd(std::u32string_view s) {
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

/// Splits the text into paragraphs: "\n", "\r\n", U+2028 and U+2029 end one; tabs become spaces.
std::vector<std::u32string> Paragraphs(std::u32string_view text) {
    // Starting with one paragraph makes empty text yield one empty line, and a trailing "\n"
    // yields an empty last one.
    std::vector<std::u32string> out(1);
    for (char32_t c : text) {
        if (c == U'\n' || c == 0x2028 || c == 0x2029) {
            out.emplace_back();
        } else if (c == U'\t') {
            out.back().push_back(U' ');
        } else if (c != U'\r') {
            out.back().push_back(c);
        }
    }
    return out;
}

/// Greedy wrapping: each line takes as many break opportunities as fit, a word wider than the
/// box is cut between characters. maxWidth < 0 keeps every paragraph on one line.
void WrapParagraph(TextShaper& shaper, std::u32string_view p, int maxWidth, std::vector<ShapedLine>& out) {
    // Decided once for the whole paragraph, so its wrapped lines share a base direction whatever
    // each one contains.
    const bool rtl = IsRtlParagraph(p);
    if (maxWidth < 0 || p.empty()) {
        // An empty paragraph still adds a line, which keeps blank lines in the block height.
        out.push_back(shaper.Shape(p, rtl));
        return;
    }
    const std::vector<bool> can = BreakOpportunities(p);
    size_t start = 0;
    while (start < p.size()) {
        ShapedLine best;
        size_t end = 0;
        size_t firstCandidate = 0;
        for (size_t b = start + 1; b <= p.size(); ++b) {
            if (b < p.size() && !can[b]) continue;
            if (firstCandidate == 0) firstCandidate = b;
            // Trailing spaces count neither for the width nor in the stored text, so a space at a
            // break cannot push a word to the next line.
            ShapedLine line = shaper.Shape(TrimEnd(p.substr(start, b - start)), rtl);
            if (line.width > maxWidth) break;
            best = std::move(line);
            end = b;
        }
        if (end == 0) {
            // Even the first piece is too wide: take as many characters as fit, at least one.
            end = start + 1;
            best = shaper.Shape(p.substr(start, 1), rtl);
            // The piece up to firstCandidate is already known to be too wide, so the search stops
            // short of it. The one character taken above guarantees progress even when maxWidth is
            // 0.
            for (size_t k = start + 2; k < firstCandidate; ++k) {
                ShapedLine line = shaper.Shape(p.substr(start, k - start), rtl);
                if (line.width > maxWidth) break;
                best = std::move(line);
                end = k;
            }
        }
        out.push_back(std::move(best));
        start = end;
        while (start < p.size() && IsSpace(p[start])) ++start;
    }
}

struct Lines {
    std::vector<ShapedLine> lines;
    LineMetrics metrics;
    int advance = 0;
    int blockHeight = 0;
};

void Measure(TextShaper& shaper, float lineSpacing, Lines& l) {
    std::vector<Face> faces;
    for (const ShapedLine& line : l.lines) {
        for (const ShapedRun& run : line.runs) {
            // Each face is listed once. Lines without runs leave the list empty, and Metrics then
            // falls back to the Latin face.
            if (std::find(faces.begin(), faces.end(), run.face) == faces.end()) faces.push_back(run.face);
        }
    }
    l.metrics = shaper.Metrics(faces);
    l.advance = std::max(0, static_cast<int>(std::lround(l.metrics.lineSkip * lineSpacing)));
    const int n = static_cast<int>(l.lines.size());
    // The last line adds only its glyph box, not a full advance: 3 lines with advance 24, ascent
    // 18 and descent 5 give 2 * 24 + 23 = 71.
    l.blockHeight = n == 0 ? 0 : (n - 1) * l.advance + l.metrics.ascent + l.metrics.descent;
}

Lines Build(TextShaper& shaper, const std::vector<std::u32string>& paragraphs, int maxWidth, float lineSpacing) {
    Lines l;
    for (const std::u32string& p : paragraphs) WrapParagraph(shaper, p, maxWidth, l.lines);
    Measure(shaper, lineSpacing, l);
    return l;
}

bool Fits(const Lines& l, int width, int height) {
    if (l.blockHeight > height) return false;
    // Wrapped lines need the width check too, since a single character may be wider than the box.
    return std::all_of(l.lines.begin(), l.lines.end(), [&](const ShapedLine& s) { return s.width <= width; });
}

/// Keeps the lines that fit the height (at least one) and ends the last one with "…".
bool Truncate(TextShaper& shaper, Lines& l, int width, int height, float lineSpacing) {
    const int lineBox = l.metrics.ascent + l.metrics.descent;
    size_t keep = 1;
    // Solves (keep - 1) * advance + lineBox <= height: for height 70, lineBox 20 and advance 24 it
    // keeps 50 / 24 + 1 = 3 lines, 68 pixels high.
    if (l.advance > 0 && height > lineBox) keep = static_cast<size_t>((height - lineBox) / l.advance) + 1;
    // With no advance the lines share one baseline, so dropping some would not lower the block.
    if (l.advance == 0) keep = l.lines.size();
    if (l.lines.size() <= keep) return false;
    l.lines.resize(keep);
    ShapedLine& last = l.lines.back();
    std::u32string text = last.text;
    const bool rtl = last.rtlParagraph;
    ShapedLine shaped = shaper.Shape(text + U"…", rtl);
    // Characters go from the logical end, also in right-to-left text, and the line is shaped anew
    // each time. The loop ends at the bare "…", even if that is still too wide.
    while (shaped.width > width && !text.empty()) {
        text.pop_back();
        text = std::u32string(TrimEnd(text));
        shaped = shaper.Shape(text + U"…", rtl);
    }
    last = std::move(shaped);
    // The dropped lines may have been the only ones using some face, and "…" may bring in another.
    Measure(shaper, lineSpacing, l);
    return true;
}

}  // namespace

TextLayoutResult LayoutText(FontSet& fonts, std::string_view utf8, const TextStyle& style, int width, int height) {
    const std::u32string text = DecodeUtf8(utf8);
    const std::vector<std::u32string> paragraphs = Paragraphs(text);
    TextLayoutResult result;
    result.cjk = CjkFaceFor(style.language, text);
    result.bold = style.bold;
    const int size = std::clamp(style.size, 1, kMaxSize);
    // Bounded by size, so the bisection below starts with a non-empty range.
    const int minSize = std::clamp(style.minSize, 1, size);
    const float spacing = std::isfinite(style.lineSpacing) ? std::clamp(style.lineSpacing, 0.0f, 10.0f) : 1.0f;
    // -1 tells WrapParagraph not to wrap, so a negative box width has to become 0 here.
    const int wrapWidth = style.overflow == TextOverflow::Overflow ? -1 : std::max(width, 0);

    Lines lines;
    int used = size;
    if (style.overflow == TextOverflow::BestFit) {
        // Smaller text never needs more room, so the largest fitting size can be bisected.
        int lo = minSize, hi = size, found = 0;
        while (lo <= hi) {
            // With sizes 10 to 32 the first trial is 21; if it fits, 27 follows, and if that
            // fails, 24.
            const int mid = (lo + hi) / 2;
            TextShaper shaper(fonts, result.cjk, style.bold, mid);
            Lines trial = Build(shaper, paragraphs, wrapWidth, spacing);
            if (Fits(trial, width, height)) {
                found = mid;
                lines = std::move(trial);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // Sizes start at 1, so 0 can mean that no trial fitted.
        if (found == 0) {
            used = minSize;
            TextShaper shaper(fonts, result.cjk, style.bold, used);
            lines = Build(shaper, paragraphs, wrapWidth, spacing);
            result.truncated = Truncate(shaper, lines, width, height, spacing);
        } else {
            used = found;
        }
    } else {
        TextShaper shaper(fonts, result.cjk, style.bold, used);
        lines = Build(shaper, paragraphs, wrapWidth, spacing);
        if (style.overflow == TextOverflow::Ellipsis) result.truncated = Truncate(shaper, lines, width, height, spacing);
    }

    result.size = used;
    result.metrics = lines.metrics;
    result.lineAdvance = lines.advance;
    result.blockHeight = lines.blockHeight;
    result.fits = Fits(lines, width, height);

    // Relies on TextAlign being declared as three rows of three: MiddleRight is 5, hence column 2
    // and row 1.
    const int column = static_cast<int>(style.align) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(style.align) / 3;     // 0 upper, 1 middle, 2 lower
    // A block taller than the box gets a negative top unless it is aligned to the upper edge: 71
    // in 50 gives -10 in the middle and -21 at the bottom.
    result.top = row == 0 ? 0 : row == 1 ? (height - lines.blockHeight) / 2 : height - lines.blockHeight;
    int baseline = result.top + lines.metrics.ascent;
    for (ShapedLine& shaped : lines.lines) {
        LaidOutLine line;
        const int col = (column == 0 && shaped.rtlParagraph) ? 2 : column;
        line.x = col == 0 ? 0 : col == 1 ? (width - shaped.width) / 2 : width - shaped.width;
        line.baseline = baseline;
        line.shaped = std::move(shaped);
        result.lines.push_back(std::move(line));
        baseline += lines.advance;
    }
    return result;
}

}  // namespace ov
