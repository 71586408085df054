#pragma once
// Owns the scene, the clock and the subsystems, and runs one frame in the documented order.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "scene/Scene.h"
#include "app/Subsystem.h"
#include "time/Time.h"

namespace ov {

class AdMediation;
class Analytics;
class AudioManager;
class EventJournal;
class Haptics;
class IdentityService;
class Input;
class Localization;
class MobileServices;
class PhysicsWorld;
class Prefs;
class Renderer;
class ServiceClock;
class ServiceConfig;
class TemplateLibrary;
class Timers;
class Tweens;
class UISystem;

/// The engine's slot for each kind of subsystem; a type without one cannot be asked for.
template <class T>
inline constexpr int kSubsystemSlot = -1;
template <> inline constexpr int kSubsystemSlot<Input> = 0;
template <> inline constexpr int kSubsystemSlot<UISystem> = 1;
template <> inline constexpr int kSubsystemSlot<PhysicsWorld> = 2;
template <> inline constexpr int kSubsystemSlot<Localization> = 3;
template <> inline constexpr int kSubsystemSlot<AudioManager> = 4;
template <> inline constexpr int kSubsystemSlot<Analytics> = 5;
template <> inline constexpr int kSubsystemSlot<Haptics> = 6;
template <> inline constexpr int kSubsystemSlot<Renderer> = 7;
template <> inline constexpr int kSubsystemSlot<ServiceConfig> = 8;
template <> inline constexpr int kSubsystemSlot<AdMediation> = 9;
template <> inline constexpr int kSubsystemSlot<MobileServices> = 10;
template <> inline constexpr int kSubsystemSlot<ServiceClock> = 11;
template <> inline constexpr int kSubsystemSlot<IdentityService> = 12;
inline constexpr int kSubsystemSlotCount = 13;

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
    /// The running engine; only call where one must exist (without one: a log line and abort).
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

    /// Joins the frame loop and, for the kinds that have one, takes the subsystem's slot (one
    /// subsystem a kind); returns the subsystem for the caller to keep using.
    template <class T>
    T* AddSubsystem(std::unique_ptr<T> subsystem) {
        T* raw = subsystem.get();
        int slot = -1;
        if constexpr (kSubsystemSlot<T> >= 0) {
            slot = kSubsystemSlot<T>;
            TakeSlot(slot, raw);
        }
        subsystems_.push_back(Joined{std::move(subsystem), slot});
        return raw;
    }

    /// This engine's subsystem of kind T, or null when it runs without one (tests, tools).
    template <class T>
    T* Find() const {
        static_assert(kSubsystemSlot<T> >= 0, "not a kind of engine subsystem");
        return static_cast<T*>(slots_[kSubsystemSlot<T>]);
    }
    /// The same where one must exist: without it, a log line naming the kind and abort.
    template <class T>
    T& Require() const {
        T* found = Find<T>();
        if (!found) MissingSubsystem(kSubsystemSlot<T>);
        return *found;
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
    struct Joined {
        std::unique_ptr<Subsystem> subsystem;
        int slot;  // -1: a kind without a slot
    };
    void TakeSlot(int slot, void* subsystem);
    [[noreturn]] static void MissingSubsystem(int slot);

    std::vector<Joined> subsystems_;
    std::array<void*, kSubsystemSlotCount> slots_{};
    std::unique_ptr<Scene> scene_;
};

}  // namespace ov
