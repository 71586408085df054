/*
 * Checks a typed name against the rules one by one and returns the text of the first that fails,
 * or nothing when the name is fine.
 */
#include "core/DisplayName.h"

std::optional<std::string> DisplayName::Problem(std::string_view name) {
    if (name.size() < kMinLength) return "a name has at least " + std::to_string(kMinLength) + " characters";
    if (name.size() > kMaxLength) return "a name has at most " + std::to_string(kMaxLength) + " characters";
    // The length test above has already turned away an empty name, so front and back exist here.
    if (name.front() == ' ' || name.back() == ' ') return "a name does not start or end with a space";
    for (size_t i = 0; i < name.size(); ++i) {
        // Works on bytes, so each byte of a non-ASCII UTF-8 letter fails the test, and the lengths
        // above count bytes too.
        const char c = name[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '-' || c == '_';
        if (!ok) return "a name holds letters, digits, spaces, - and _ only";
        if (c == ' ' && i > 0 && name[i - 1] == ' ') return "a name has no two spaces together";
    }
    return std::nullopt;
}
