#pragma once
// The program around the engine: options, subsystems in frame order, the game's scene, and the
// headless or windowed loop with the driver.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ov {

class Driver;
class Engine;

struct AppOptions {
    bool headless = false;
    bool drive = false;
    std::filesystem::path script;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::filesystem::path configFile;
    std::optional<std::string> region;
    float frameDt = 1.0f / 120.0f;
    /// Draw every frame, also headless (benchmarks of the whole frame).
    bool renderEveryFrame = false;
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

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();

    /// Loads the scene and runs the start-up hooks; Run does it first if nobody did.
    void Start();
    /// Runs until quit; the process exit status.
    int Run();

    Engine& engine() { return *engine_; }
    Driver& driver() { return *driver_; }
    /// One frame of the loop: fixed time headless, measured and paced in a window.
    void StepFrame();

    /// Hooks the game adds before Run (driver commands, services); called after the scene loads.
    static void AddStartupHook(std::function<void(Application&)> hook);

private:
    int RunCommands(std::istream& in);

    AppOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Driver> driver_;
    uint64_t lastCounter_ = 0;
    bool started_ = false;
};

}  // namespace ov
