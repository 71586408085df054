#pragma once
// The system clipboard from a web page. SDL's clipboard in the browser is a string of its own
// that no other app sees, and a page reads the system's only asynchronously and with the
// player's leave, while the game asks for the text when its paste button is pressed. So a copy
// goes to the system clipboard (the page's navigator.clipboard; when the browser refuses, the
// page shows the text selected for the player to copy by hand), and a paste asks the player in
// the browser's own text box, where a phone's long press offers its paste. Built for
// WebAssembly only.
#include <optional>
#include <string>

namespace ov {

class WebClipboard {
public:
    /// Puts TEXT on the system clipboard.
    static void Write(const std::string& text);
    /// What the player pasted; nothing when they dismissed the box.
    static std::optional<std::string> Read();
};

}  // namespace ov
