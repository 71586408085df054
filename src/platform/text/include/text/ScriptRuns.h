#pragma once
// Splitting text into runs that one font can draw, and putting them in display order.
//
// SDL_ttf has neither font fallback nor bidi, so a line is cut into runs of one script and one
// embedding level; the runs are put in visual order (the Unicode reordering rule L2, levels from
// fribidi) and each run is shaped on its own, left to right or right to left.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

/// Latin covers Greek and Cyrillic too (one Noto face draws all three); Japanese is kana.
enum class Script : uint8_t { Latin, Arabic, Han, Japanese, Hangul, Common };

/// The script of one code point; digits, spaces, punctuation and unknown scripts are Common.
Script ScriptOf(char32_t cp);

/// Decodes UTF-8; malformed bytes become U+FFFD, so garbage input still lays out.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

/// Script of every code point with Common ones joined to the run around them (the one before,
/// else the one after); text without any strong character stays Common.
std::vector<Script> ResolveScripts(std::u32string_view text);

/// A stretch [begin, end) of code points of one script.
struct ScriptRun {
    Script script = Script::Common;
    size_t begin = 0, end = 0;
    bool operator==(const ScriptRun&) const = default;
};

/// Logical-order runs of ResolveScripts.
std::vector<ScriptRun> SplitScriptRuns(std::u32string_view text);

/// True when the first strong character is right-to-left (Arabic, Hebrew).
bool IsRtlParagraph(std::u32string_view text);

/// A stretch [begin, end) of one script and one bidi embedding level; odd levels run right to left.
struct TextRun {
    Script script = Script::Common;
    int level = 0;
    size_t begin = 0, end = 0;
    bool Rtl() const { return (level & 1) != 0; }
};

/// Runs of one line in visual order, left to right. `scripts` holds one script per code point
/// (ResolveScripts, maybe adjusted for font coverage). The text of every run stays in logical
/// order: a right-to-left run is handed to the shaper as it is, with the RTL direction.
std::vector<TextRun> VisualRuns(std::u32string_view line, std::span<const Script> scripts,
                                bool rtlParagraph);

}  // namespace ov
