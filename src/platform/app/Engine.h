#pragma once
// Owns the scene, the clock and the subsystems, and runs one frame in the documented order.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "scene/Scene.h"
#include "app/Subsystem.h"
#include "time/Time.h"

namespace ov {

class EventJournal;
class Prefs;
class TemplateLibrary;
class Timers;
class Tweens;

struct EngineConfig {
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine, or null.
    static Engine* Current();
    /// The running engine; only call where one must exist.
    static Engine& Get();
    /// Counts engines made in this process: each is one run of the application (tests make many).
    static uint64_t RunSerial();

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    Prefs& prefs() { return *prefs_; }
    TemplateLibrary& templates() { return *templates_; }
    Timers& timers() { return *timers_; }
    Tweens& tweens() { return *tweens_; }
    /// What was heard, felt and shown, for tests and the driver's `events`.
    EventJournal& journal() { return *journal_; }
    const EngineConfig& config() const { return config_; }

    /// Joins the frame loop; returns the subsystem for the caller to keep using.
    template <class T>
    T* AddSubsystem(std::unique_ptr<T> subsystem) {
        T* raw = subsystem.get();
        subsystems_.push_back(std::move(subsystem));
        return raw;
    }
    template <class T>
    T* GetSubsystem() const {
        for (const auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Runs one frame that lasted DT unscaled seconds.
    void Frame(float dt);

    /// Frame-rate target of the window mode (the headless mode ignores it).
    int targetFrameRate = 60;
    /// Asks the loop to end after the current frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    /// Sends the application-quit notification (once) and tears the scene down.
    void Shutdown();

private:
    EngineConfig config_;
    Time time_;
    double accumulator_ = 0;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    std::unique_ptr<EventJournal> journal_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<Tweens> tweens_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace ov
