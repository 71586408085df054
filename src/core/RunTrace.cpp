/*
 * Turns the thrust steps of a run into run-length text and back. Decode takes only text that
 * Encode could have written, so a trace has a single spelling.
 */
#include "core/RunTrace.h"

#include <charconv>

std::string RunTrace::Encode() const {
    std::string out;
    // Each pass covers one group of equal steps, from i up to but not including j: 1 1 1 0 0
    // becomes "h3 r2".
    for (size_t i = 0; i < steps.size();) {
        size_t j = i;
        while (j < steps.size() && (steps[j] != 0) == (steps[i] != 0)) ++j;
        if (!out.empty()) out += ' ';
        out += steps[i] ? 'h' : 'r';
        out += std::to_string(j - i);
        i = j;
    }
    return out;
}

std::optional<RunTrace> RunTrace::Decode(std::string_view text, size_t maxSteps, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<RunTrace> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    RunTrace trace;
    size_t total = 0;
    size_t pos = 0;
    // Matches neither 0 nor 1, so the first entry may be of either kind.
    int last = -1;
    while (pos < text.size()) {
        if (pos > 0) {
            if (text[pos] != ' ') return fail("steps are separated by one space (at character " + std::to_string(pos) + ")");
            ++pos;
        }
        if (pos >= text.size() || (text[pos] != 'h' && text[pos] != 'r'))
            return fail("each entry starts with h or r (at character " + std::to_string(pos) + ")");
        const int held = text[pos] == 'h' ? 1 : 0;
        // Two entries of one kind in a row are one entry written twice: not Encode's text.
        if (held == last) return fail("two entries of the same kind follow each other (at character " + std::to_string(pos) + ")");
        last = held;
        ++pos;
        const char* begin = text.data() + pos;
        const char* end = text.data() + text.size();
        size_t count = 0;
        const auto r = std::from_chars(begin, end, count);
        // The error test comes first: with no digit left it ends the condition before *begin could
        // read past the text. The zero test refuses "h0" as well as "h05", and a count may have
        // seven digits at most.
        if (r.ec != std::errc() || r.ptr == begin || *begin == '0' || r.ptr - begin > 7)
            return fail("a step count is a whole number from 1 (at character " + std::to_string(pos) + ")");
        pos += static_cast<size_t>(r.ptr - begin);
        // Total never exceeds maxSteps, so this subtraction cannot wrap, while total + count
        // could. With maxSteps 100 and total 90, a count of 11 is refused before the insert.
        if (count > maxSteps - total) return fail("the trace is longer than the level allows (" + std::to_string(maxSteps) + " steps)");
        total += count;
        trace.steps.insert(trace.steps.end(), count, static_cast<uint8_t>(held));
    }
    return trace;
}
