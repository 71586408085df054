#pragma once
// The program around the engine: options, subsystems in frame order, the game's scene, and the
// headless or windowed loop with the driver.
#include <functional>
#include <memory>

#include "app/AppOptions.h"

namespace ov {

class Driver;
class Engine;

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
