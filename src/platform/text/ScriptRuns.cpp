/*
 * Turns UTF-8 into code points, gives each one a script, and cuts a line into runs of one script
 * and one direction in display order. ScriptOf classifies single code points and ResolveScripts
 * uses it to give neutral characters the script of their neighbours. VisualRuns takes such a
 * script list together with the line, gets bidi levels from fribidi, builds runs in logical order
 * and then reorders the runs themselves. The functions share no state; what links them is that
 * scripts and text must have the same length and indexing.
 */
#include "text/ScriptRuns.h"

#include <fribidi.h>

#include <algorithm>

namespace ov {

// Tests ranges from low to high and returns at the first match; whatever falls through is Common
// and takes its script from its neighbours in ResolveScripts.
Script ScriptOf(char32_t c) {
    if (c < 0x80) {
        // Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 0x61. The
        // neighbours stay outside, as '@' gives 0x60 and '[' gives 0x7B, just past 'z'.
        return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? Script::Latin : Script::Common;
    }
    if (c == 0xAA || c == 0xBA || c == 0xB5) return Script::Latin;
    // The multiplication and division signs sit among the accented letters but are symbols, so
    // they follow the surrounding text.
    if (c >= 0xC0 && c <= 0x2AF) return (c == 0xD7 || c == 0xF7) ? Script::Common : Script::Latin;
    if (c >= 0x300 && c <= 0x36F) return Script::Common;  // combining marks follow their base
    if (c >= 0x370 && c <= 0x52F) return (c == 0x37E || c == 0x387) ? Script::Common : Script::Latin;
    // The last range stops at 0xFEFE to leave out U+FEFF, the byte order mark, which is not an
    // Arabic letter.
    if ((c >= 0x600 && c <= 0x6FF) || (c >= 0x750 && c <= 0x77F) || (c >= 0x870 && c <= 0x8FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE)) {
        return Script::Arabic;
    }
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
        (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xFFA0 && c <= 0xFFDC)) {
        return Script::Hangul;
    }
    if ((c >= 0x1D00 && c <= 0x1EFF) || (c >= 0x1F00 && c <= 0x1FFF) || (c >= 0x2DE0 && c <= 0x2DFF) ||
        (c >= 0xA640 && c <= 0xA69F) || (c >= 0xA720 && c <= 0xA7FF)) {
        return Script::Latin;
    }
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F)) {
        return Script::Japanese;
    }
    // U+3005 and U+3007 are used like ideographs and need the CJK face, while neighbouring
    // punctuation such as U+3001 stays Common.
    if ((c >= 0x2E80 && c <= 0x2FDF) || c == 0x3005 || c == 0x3007 || (c >= 0x3021 && c <= 0x3029) ||
        (c >= 0x3038 && c <= 0x303B) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3134F)) {
        return Script::Han;
    }
    return Script::Common;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        // The length check in ok has to come first, since it keeps s[i + k] inside the text.
        for (int k = 1; ok && k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            ok = (cb & 0xC0) == 0x80;
            cp = (cp << 6) | (cb & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by length, so C0 80 decodes to 0, falls below 0x80 and is rejected.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding picks up again at the next valid lead. A
            // cut-off E2 82 therefore yields two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Surrogates and values too large have no UTF-8 form; replacing them first keeps the
        // output valid and the four branches complete.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<Script> ResolveScripts(std::u32string_view text) {
    std::vector<Script> scripts(text.size(), Script::Common);
    Script last = Script::Common;
    for (size_t i = 0; i < text.size(); ++i) {
        const Script s = ScriptOf(text[i]);
        if (s != Script::Common) last = s;
        scripts[i] = last;
    }
    // Leading Common characters take the first strong script after them.
    size_t first = 0;
    while (first < text.size() && scripts[first] == Script::Common) ++first;
    // In "12 ab" the first three characters are still Common and become Latin here. Text with no
    // strong character leaves first at the end and is not changed.
    if (first < text.size()) std::fill(scripts.begin(), scripts.begin() + static_cast<long>(first), scripts[first]);
    return scripts;
}

std::vector<ScriptRun> SplitScriptRuns(std::u32string_view text) {
    std::vector<ScriptRun> runs;
    const std::vector<Script> scripts = ResolveScripts(text);
    for (size_t i = 0; i < scripts.size(); ++i) {
        // A new run starts empty at i and the next line extends it, so runs touch each other and
        // cover the whole text.
        if (runs.empty() || runs.back().script != scripts[i]) runs.push_back({scripts[i], i, i});
        runs.back().end = i + 1;
    }
    return runs;
}

namespace {

std::vector<FriBidiCharType> BidiTypes(std::u32string_view text) {
    std::vector<FriBidiCharType> types(text.size());
    // The casts to FriBidiChar reinterpret the text in place, which needs equal element sizes.
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(text.data()),
                           static_cast<FriBidiStrIndex>(text.size()), types.data());
    return types;
}

}  // namespace

bool IsRtlParagraph(std::u32string_view text) {
    if (text.empty()) return false;
    const std::vector<FriBidiCharType> types = BidiTypes(text);
    // Text with no strong direction, such as digits alone, is reported by fribidi as neutral and
    // so counts as left to right.
    return fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size())) ==
           FRIBIDI_PAR_RTL;
}

std::vector<TextRun> VisualRuns(std::u32string_view line, std::span<const Script> scripts,
                                bool rtlParagraph) {
    std::vector<TextRun> runs;
    // scripts is indexed in step with line, so a length mismatch gives no runs instead of reading
    // past the end.
    if (line.empty() || scripts.size() != line.size()) return runs;
    const auto n = static_cast<FriBidiStrIndex>(line.size());
    const std::vector<FriBidiCharType> types = BidiTypes(line);
    std::vector<FriBidiBracketType> brackets(line.size());
    // With bracket types fribidi can resolve a pair of brackets together, so both halves get a
    // matching direction.
    fribidi_get_bracket_types(reinterpret_cast<const FriBidiChar*>(line.data()), n, types.data(),
                              brackets.data());
    std::vector<FriBidiLevel> levels(line.size(), rtlParagraph ? 1 : 0);
    FriBidiParType base = rtlParagraph ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) {
        // Out of memory inside fribidi: every character at the paragraph level is still drawable.
        std::fill(levels.begin(), levels.end(), rtlParagraph ? 1 : 0);
    }

    // Spaces belong to no script: one that bidi left at the level of the run around it stays
    // in that run (every face has a space), so that a word is not cut off from its spaces.
    bool spacesOnly = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const int level = levels[i];
        const bool space = line[i] == U' ';
        const bool sameLevel = !runs.empty() && runs.back().level == level;
        if (sameLevel && (runs.back().script == scripts[i] || space)) {
            runs.back().end = i + 1;
        } else if (sameLevel && spacesOnly) {
            // A run holding only spaces so far takes the script of the first other character. For
            // a space marked Latin before a Han character, the run opens as Latin, turns Han here
            // and ends as one run.
            runs.back().script = scripts[i];
            runs.back().end = i + 1;
        } else {
            runs.push_back({scripts[i], level, i, i + 1});
            spacesOnly = true;
        }
        spacesOnly = spacesOnly && space;
    }

    // Rule L2: from the highest level down to the lowest odd one, reverse every maximal
    // sequence of runs at that level or above.
    int highest = 0, lowestOdd = 255;
    for (const TextRun& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level & 1) lowestOdd = std::min(lowestOdd, r.level);
    }
    // Runs A to E with levels 0 1 2 1 0 first reverse C alone at level 2, then B C D at level 1,
    // giving A D C B E. With no odd level lowestOdd stays 255, above any bidi level, and nothing
    // moves.
    for (int level = highest; level >= lowestOdd; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
            i = j;
        }
    }
    return runs;
}

}  // namespace ov
