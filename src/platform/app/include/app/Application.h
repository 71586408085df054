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
    /// The loop's turn when nobody drives it: in a window, while nothing on screen moves, it first
    /// waits for input or for the next due time (at most until DEADLINE, a performance-counter
    /// reading; 0: none) and may then run no frame at all; otherwise one frame as StepFrame.
    void LoopStep(uint64_t deadline = 0);
    /// Lets the loop run by itself for SECONDS: real time in a window, game time headless.
    void RunFor(double seconds);

    /// Hooks the game adds before Run (driver commands, services); called after the scene loads.
    static void AddStartupHook(std::function<void(Application&)> hook);

private:
    int RunCommands(std::istream& in);
    bool FixedStep() const;
    /// A frame the driver asks for: as StepFrame, or of the fixed frame time after `step fixed`
    /// (a window then flies a recorded trace as headless does, whatever the machine's load).
    void StepDrivenFrame();
    /// Blocks until an event is queued (true) or SECONDS pass (false); the event stays queued.
    static bool WaitForInput(double seconds);

    AppOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Driver> driver_;
    uint64_t lastCounter_ = 0;
    // Frames still to run after a wake before the loop may wait again: what a frame starts or
    // destroys shows only in the frame after it.
    int settleFrames_ = 0;
    bool wokeFromWait_ = false;
    bool drivenFixed_ = false;
    bool started_ = false;
};

}  // namespace ov
