#pragma once
// What the command line asks of a run: window or headless, driven or not, the folders, the size.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ov {

struct AppOptions {
    bool headless = false;
    bool drive = false;
    /// Driver command files. Given more than once, the game replays them one after another in this
    /// process, each by a fresh game in a data folder of its own (ScriptBatch).
    std::vector<std::filesystem::path> scripts;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::filesystem::path configFile;
    std::optional<std::string> region;
    /// The leaderboard service ("http://host:port"); empty: none.
    std::string leaderboardUrl;
    float frameDt = 1.0f / 120.0f;
    /// Draw every frame, also headless (benchmarks of the whole frame).
    bool renderEveryFrame = false;
    /// Outline every collider over the picture, whatever the stored setting says.
    bool showHitboxes = false;
    int width = 1280;
    int height = 720;
    /// The scene loaded at start.
    std::string scene = "Scenes/Main";
    bool help = false;
    std::string error;  // set when the command line could not be read

    /// Reads the command line; unknown or malformed flags set ERROR.
    static AppOptions Parse(const std::vector<std::string>& args);
    static std::string Usage();
    /// $XDG_DATA_HOME/orvantis, or ~/.local/share/orvantis.
    static std::filesystem::path DefaultDataDir();
    /// The assets folder of the source tree this binary was built from.
    static std::filesystem::path DefaultAssetsDir();
};

}  // namespace ov
