#pragma once
// Owns the scene, the clock and the subsystems, and runs one frame in the documented order.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "scene/Scene.h"
#include "engine/Subsystem.h"
#include "time/StepClock.h"
#include "time/Time.h"

namespace ov {

class EventJournal;
class Prefs;
class TemplateLibrary;
class Timers;
class Tweens;

// The kinds of subsystem that have a slot on the engine, in slot order. Each is declared, given its
// slot and named in the engine's messages from this one list; a type not on it cannot be asked for.
// clang-format off
#define OV_ENGINE_SLOTS(X)                                                                           \
    X(Input) X(UISystem) X(PhysicsWorld) X(Localization) X(AudioManager) X(Analytics) X(Haptics) \
        X(Renderer) X(ServiceConfig) X(AdMediation) X(MobileServices) X(ServiceClock) X(IdentityService) \
        X(WebRequests) X(ColliderOverlay)
// clang-format on

#define OV_DECLARE_SLOT_KIND(T) class T;
OV_ENGINE_SLOTS(OV_DECLARE_SLOT_KIND)
#undef OV_DECLARE_SLOT_KIND

namespace engine_slots {
#define OV_SLOT_NUMBER(T) T,
enum : int { OV_ENGINE_SLOTS(OV_SLOT_NUMBER) kCount };
#undef OV_SLOT_NUMBER
}  // namespace engine_slots

template <class T>
inline constexpr int kSubsystemSlot = -1;
#define OV_SLOT_OF(T) template <> inline constexpr int kSubsystemSlot<T> = engine_slots::T;
OV_ENGINE_SLOTS(OV_SLOT_OF)
#undef OV_SLOT_OF
inline constexpr int kSubsystemSlotCount = engine_slots::kCount;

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
    /// Long-play tests: the clock goes through FRAMES frames of DT seconds, counted as Frame
    /// counts them, without running anything (a week of frames in a fraction of a second).
    void PassClock(uint64_t frames, float dt);

    /// Frame-rate target of the window mode (the headless mode ignores it).
    int targetFrameRate = 60;
    /// Asks the loop to end after the current frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    /// Sends the application-quit notification (once) and tears the scene down.
    void Shutdown();

    /// The window loop waits for input between frames while nothing moves on screen. A part that
    /// changes the picture on its own (an animation, a countdown, a level in play) calls this in
    /// every frame it moves: the next frame then follows at the frame-rate target. Harmless
    /// without a running engine (parts used on their own in tools and tests).
    static void KeepFramesComing();
    /// A part with work due later without input (a routine resuming, a clock to check) asks for
    /// a frame within SECONDS of real time at the latest. Holds for the frame it is called in.
    void WakeWithin(double seconds);
    /// The same for a moment of scaled game time (never while the time scale is 0).
    void WakeAtGameTime(double time);
    /// After a frame: seconds of real time the loop may wait for input before it must run the
    /// next frame; 0 while anything moves (tweens, timers with per-frame work, the parts above,
    /// subsystems that say so), Subsystem::kNoWake when only input can change the picture.
    double IdleWait() const;

private:
    EngineConfig config_;
    Time time_;
    StepClock steps_{Time::kFixedDelta};
    bool quitRequested_ = false;
    bool shutDown_ = false;
    double wakeWithin_ = 0;  // what the parts asked for during the last frame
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
