#pragma once
// The game inside a web page: the browser's frame loop instead of our own, the driver reachable
// from JavaScript, the device region from the browser's language. Built for WebAssembly only;
// on the desktop these calls are never made.
#include <optional>
#include <string>

namespace ov {

class Application;

class WebHost {
public:
    /// Hands APP to the browser's frame loop and returns to it. DRIVEN: frames advance only
    /// through driver commands (fixed frame time, as headless), so a trace replays exactly.
    static void RunMainLoop(Application& app, bool driven);
    /// The region of the browser's first preferred language ("fr-CH" gives "CHE"), or nothing.
    static std::optional<std::string> BrowserRegion();
    /// Runs one driver command line for the page's drive() function and returns its JSON answer
    /// ("" for blank lines and comments). Valid until the next call.
    static const char* Drive(const char* line);
};

}  // namespace ov
