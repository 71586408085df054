// Orvantis: the command line, then the engine loop (window or headless) with the driver.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ScriptBatch.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ov::AppOptions options = ov::AppOptions::Parse(args);
    if (options.help) {
        std::fputs(ov::AppOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "orvantis: %s\n%s", options.error.c_str(), ov::AppOptions::Usage().c_str());
        return 2;
    }
    if (options.scripts.size() > 1) return ov::ScriptBatch(std::move(options)).Run();
    ov::Application app(std::move(options));
    return app.Run();
}
