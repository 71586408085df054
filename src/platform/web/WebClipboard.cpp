#ifdef __EMSCRIPTEN__
#include "web/WebClipboard.h"

#include <emscripten.h>

#include <cstdlib>

namespace ov {
namespace {

// clang-format off
// The page's side is pre.js (Module.orvantisClipboard): it knows the page's words and the box.
EM_JS(void, ClipboardWrite, (const char* text), { Module.orvantisClipboard.write(UTF8ToString(text)); });
// A copy of the pasted text in the module's memory (the caller frees it), null when dismissed.
EM_JS(char*, ClipboardRead, (), {
    const text = Module.orvantisClipboard.read();
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

}  // namespace

void WebClipboard::Write(const std::string& text) { ClipboardWrite(text.c_str()); }

std::optional<std::string> WebClipboard::Read() {
    char* text = ClipboardRead();
    if (!text) return std::nullopt;
    std::string out = text;
    std::free(text);
    return out;
}

}  // namespace ov
#endif  // __EMSCRIPTEN__
