/*
 * Replays several driver scripts in one process, one after another, giving each a new Application
 * and its own data folder. A script whose folder already holds something is skipped, yet it still
 * gets a result line on standard output.
 */
#include "app/ScriptBatch.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <system_error>

#include "app/Application.h"
#include "base/Log.h"
#include "data/JsonView.h"

namespace ov {
namespace {

/// True when DIR does not exist or holds nothing: a folder with data in it is someone's, and a
/// fresh game must not start on it.
bool FreshFolder(const std::filesystem::path& dir) {
    // An error while looking counts as not fresh, and so does a plain file at that path.
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return !ec;
    return std::filesystem::is_directory(dir, ec) && std::filesystem::is_empty(dir, ec) && !ec;
}

}  // namespace

ScriptBatch::ScriptBatch(AppOptions options) : options_(std::move(options)) {}

// The number keeps scripts with equal names apart: index 0 with a/intro.txt gives 1-intro, index 1
// with b/intro.txt gives 2-intro.
std::filesystem::path ScriptBatch::DataDirOf(const AppOptions& options, size_t index) {
    return options.dataDir / (std::to_string(index + 1) + "-" + options.scripts[index].stem().string());
}

// The last non-zero exit wins: 1, 2, 0 returns 2, and an empty list returns 0.
int ScriptBatch::Run() {
    int status = 0;
    for (size_t i = 0; i < options_.scripts.size(); ++i) {
        AppOptions one = options_;
        // Application::Run refuses more than one script, so the copy keeps just this one.
        one.scripts = {options_.scripts[i]};
        one.dataDir = DataDirOf(options_, i);
        const auto start = std::chrono::steady_clock::now();
        int exit = 2;
        if (FreshFolder(one.dataDir)) {
            // The application is destroyed at the end of this block, shutting SDL down before the
            // next script starts it again.
            Application app(one);
            exit = app.Run();
        } else {
            Log::Warning("the data folder " + one.dataDir.string() + " is not empty; the script " +
                         one.scripts.front().string() + " is not replayed on it");
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (exit != 0) status = exit;
        char took[32];
        std::snprintf(took, sizeof took, "%.3f", seconds);
        std::cout << "{\"script\":" << JsonQuote(one.scripts.front().string())
                  << ",\"data\":" << JsonQuote(one.dataDir.string()) << ",\"exit\":" << exit << ",\"seconds\":" << took
                  << "}\n";
        std::cout.flush();
    }
    return status;
}

}  // namespace ov
