/*
 * Turns untrusted JSON text into a parsed value or a one-line error, and values into short
 * descriptions. ParseJsonFile reads the file under a size cap and hands the text to ParseJson,
 * which runs FindTooDeep before the recursive work and reports failures through a line and column
 * locator. Excerpt does the escaping and cutting for both error texts and DescribeJson, whose
 * Write helper stops walking a value once its byte budget is used. Nothing is kept between calls.
 */
#include "data/JsonText.h"

#include <nlohmann/json.hpp>

#include "data/BoundedFile.h"

namespace ov {
namespace {

using Json = nlohmann::json;

// Length of the UTF-8 sequence starting at S[I], or 0 when it is broken there.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is 0xE, so
    // 3. A stray continuation byte such as 0x80 matches no case and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

std::string Hex(unsigned char c) {
    static const char* digits = "0123456789abcdef";
    return std::string("\\x") + digits[c >> 4] + digits[c & 15];
}

// Writes at most BUDGET bytes of V as JSON text into OUT; returns false once the budget ran out.
// Each level of nesting costs at least one byte, so the recursion is no deeper than the budget.
bool Write(const Json& v, std::string& out, size_t budget) {
    // Tested between pieces, so OUT may end past the budget by the last piece; DescribeJson trims
    // that.
    auto room = [&] { return out.size() < budget; };
    switch (v.type()) {
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const Json& item : v) {
                if (!room()) return false;
                if (!first) out += ',';
                first = false;
                if (!Write(item, out, budget)) return false;
            }
            out += ']';
            return room();
        }
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!room()) return false;
                if (!first) out += ',';
                first = false;
                out += '"' + Excerpt(it.key(), budget) + "\":";
                if (!room() || !Write(it.value(), out, budget)) return false;
            }
            out += '}';
            return room();
        }
        case Json::value_t::string:
            // dump() would throw on broken UTF-8 and copy the whole string; Excerpt does neither.
            out += '"' + Excerpt(v.get_ref<const std::string&>(), budget) + '"';
            return room();
        default:
            out += v.dump();
            return room();
    }
}

}  // namespace

std::string Excerpt(std::string_view text, size_t maxBytes) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::string piece;
        size_t len = 1;
        if (c == '\n') {
            piece = "\\n";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            piece = Hex(c);
        } else if ((len = Utf8Length(text, i)) == 0) {
            // Only the bad byte is consumed, so decoding resumes at the next one; a length of 0
            // would loop forever.
            piece = Hex(c);
            len = 1;
        } else {
            piece = std::string(text.substr(i, len));
        }
        // A piece goes in whole or not at all, so no escape or character is split: with maxBytes
        // 4, "abc" plus a newline gives "abc...".
        if (out.size() + piece.size() > maxBytes) return out + "...";
        out += piece;
        i += len;
    }
    return out;
}

// A loop with a counter, so hostile nesting costs no stack here. With maxDepth 2, "[[[" returns 2,
// the offset of the third bracket.
size_t FindTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // Bracket kinds are not matched and stray closers take the depth below zero; the
            // parser rejects such text.
            --depth;
        }
    }
    return std::string_view::npos;
}

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    out = nullptr;
    auto where = [&](size_t byte) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // A few bytes before the place as well: the parser stops after the token that broke.
        const size_t at = byte < text.size() ? byte : text.size();
        // The test keeps the unsigned subtraction from wrapping; offset 100 shows bytes 88 to 111.
        const size_t from = at > 12 ? at - 12 : 0;
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (near \"" +
               Excerpt(text.substr(from, 24), 24) + "\")";
    };
    if (const size_t deep = FindTooDeep(text); deep != std::string_view::npos) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + where(deep);
        return false;
    }
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        // The library's own message quotes the last token read, which may be the whole text.
        const size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        // The parser counts bytes from 1 and where() from 0, hence the step down above.
        error = "not valid JSON at " + where(byte);
    } catch (const Json::exception& e) {
        error = std::string("not valid JSON (") + Excerpt(e.what(), 80) + ")";
    }
    out = nullptr;
    return false;
}

bool ParseJsonFile(const std::string& file, Json& out, std::string& error) {
    out = nullptr;
    std::string text;
    if (!BoundedFile::Read(file, kMaxJsonFileBytes, text, error)) return false;
    return ParseJson(text, out, error);
}

std::string DescribeJson(const Json& value, size_t maxBytes) {
    std::string text;
    if (!Write(value, text, maxBytes)) {
        // Cut at a character boundary, then mark the cut.
        text = Excerpt(text, maxBytes);
        // Text of exactly maxBytes passes Excerpt unmarked, so the mark is added here. With
        // maxBytes 5, [1,2,3] becomes "[1,2,..." with Excerpt's own mark.
        if (text.size() < 3 || text.compare(text.size() - 3, 3, "...") != 0) text += "...";
    }
    return std::string(value.type_name()) + " " + text;
}

}  // namespace ov
