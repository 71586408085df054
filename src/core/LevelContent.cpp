/*
 * Derives the layout's hash and the number of sections from one reading of the level's file, and
 * gives nothing when the file does not open or names no Section1.
 */
#include "core/LevelContent.h"

#include <fstream>
#include <sstream>

std::string LevelContent::HashOf(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char* kDigits = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the last digit back, so leading zeros stay: 0x1f becomes 000000000000001f.
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = kDigits[h & 0xF];
    return out;
}

std::optional<LevelContent> LevelContent::Read(const std::filesystem::path& assets, int level) {
    // Binary mode keeps the line ends as stored, so a file hashes alike on each platform.
    std::ifstream in(assets / "Prefabs" / "Level" / ("Level" + std::to_string(level) + ".json"), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    LevelContent content;
    content.hash = HashOf(text);
    // Sections are the level root's children named Section1, Section2, ...: count the names.
    for (int n = 1;; ++n) {
        // The closing quote keeps Section1 from matching Section10. Counting ends at the first
        // gap: sections 1, 2 and 4 count as two.
        const std::string name = "\"Section" + std::to_string(n) + "\"";
        if (text.find(name) == std::string::npos) break;
        content.sections = n;
    }
    if (content.sections == 0) return std::nullopt;
    return content;
}
