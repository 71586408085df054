/*
 * Runs one game from construction to shutdown: it builds the core services, moves the clock, and
 * takes the scene and the joined subsystems through each frame in a fixed order of phases.
 * Requests made during a frame lower a shared wake time, which IdleWait then combines with tweens,
 * timers and subsystems to tell how long the next frame can wait.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/EventJournal.h"
#include "base/Log.h"
#include "data/Prefs.h"
#include "templates/TemplateLibrary.h"
#include "time/Timers.h"
#include "time/Tweens.h"

namespace ov {
namespace {
Engine* g_current = nullptr;
uint64_t g_runSerial = 0;

#define OV_SLOT_NAME(T) #T,
// Built from the same slot list as the count, so a slot number finds its own name in messages.
constexpr const char* kSlotNames[kSubsystemSlotCount] = {OV_ENGINE_SLOTS(OV_SLOT_NAME)};
#undef OV_SLOT_NAME
}  // namespace

// Each engine built in the process raises this by one; it is 0 before the first.
uint64_t Engine::RunSerial() { return g_runSerial; }

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    // Set before the services are built, so Engine::Get() already works inside their constructors.
    g_current = this;
    ++g_runSerial;
    journal_ = std::make_unique<EventJournal>(time_);
    // Opened before the preferences, so warnings from opening those can reach the file.
    if (!config_.dataDir.empty()) Log::OpenFile(config_.dataDir);
    prefs_ = std::make_unique<Prefs>(config_.dataDir);
    templates_ = std::make_unique<TemplateLibrary>(config_.assetsDir);
    timers_ = std::make_unique<Timers>();
    tweens_ = std::make_unique<Tweens>();
    scene_ = std::make_unique<Scene>();
}

Engine::~Engine() {
    Shutdown();
    // Subsystems may hold scene objects by handle only, but their backends (windows, audio
    // devices) must close after the scene that uses them.
    scene_.reset();
    tweens_.reset();
    timers_.reset();
    // In the order they joined; each leaves its slot before it goes.
    for (Joined& joined : subsystems_) {
        // A negative slot marks a subsystem that joined without one. Clearing the entry first
        // keeps later destructors from finding a dead pointer.
        if (joined.slot >= 0) slots_[joined.slot] = nullptr;
        joined.subsystem.reset();
    }
    subsystems_.clear();
    templates_.reset();
    prefs_.reset();
    journal_.reset();
    // A newer engine may have taken over; its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

Engine& Engine::Get() {
    if (!g_current) {
        Log::Warning("no engine is running: Engine::Get() needs one");
        std::abort();
    }
    return *g_current;
}

void Engine::TakeSlot(int slot, void* subsystem) {
    if (slots_[slot]) {
        Log::Warning(std::string("a second ") + kSlotNames[slot] + " joined the engine");
        std::abort();
    }
    slots_[slot] = subsystem;
}

void Engine::MissingSubsystem(int slot) {
    Log::Warning(std::string("the engine runs without its ") + kSlotNames[slot]);
    std::abort();
}

void Engine::Frame(float dt) {
    // Wake requests last one frame: whoever still needs one must ask again.
    wakeWithin_ = Subsystem::kNoWake;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (auto& s : subsystems_) s.subsystem->ProcessInput();

    // Read before AddFrame moves the count on. From 100 steps with two due, the loop sets fixed
    // time to 101 and then 102 step lengths.
    const uint64_t stepsBefore = steps_.Steps();
    const int due = steps_.AddFrame(time_.deltaTime, Time::kMaxFixedStepsPerFrame);
    for (int i = 1; i <= due; ++i) {
        time_.inFixedStep = true;
        // Counted, not summed: the same values as the sum, which is exact for this step's float.
        time_.fixedTime = double(stepsBefore + uint64_t(i)) * Time::kFixedDelta;
        scene_->RunFixedUpdate();
        for (auto& s : subsystems_) s.subsystem->PhysicsStep(Time::kFixedDelta);
        time_.inFixedStep = false;
    }
    time_.fixedStepFraction = static_cast<float>(steps_.Fraction());

    scene_->RunStartAndUpdate();

    timers_->Tick(time_);
    tweens_->Tick(time_);
    for (auto& s : subsystems_) s.subsystem->LateUpdate();

    for (auto& s : subsystems_) s.subsystem->Render();
    for (auto& s : subsystems_) s.subsystem->AfterRender();

    scene_->FlushDestroyed();
}

// Adds frame by frame, as Frame does, so rounding and the step cap match real frames. Steps that
// fall due are counted but not run.
void Engine::PassClock(uint64_t frames, float dt) {
    for (uint64_t i = 0; i < frames; ++i) {
        time_.unscaledTime += dt;
        time_.time += dt * time_.timeScale;
        ++time_.frameCount;
        steps_.AddFrame(dt * time_.timeScale, Time::kMaxFixedStepsPerFrame);
    }
    time_.fixedTime = double(steps_.Steps()) * Time::kFixedDelta;
    time_.fixedStepFraction = static_cast<float>(steps_.Fraction());
}

void Engine::KeepFramesComing() {
    if (g_current) g_current->wakeWithin_ = 0;
}

// The soonest request wins: 2, 0.5 and 1 leave 0.5. A moment already past counts as 0.
void Engine::WakeWithin(double seconds) { wakeWithin_ = std::min(wakeWithin_, std::max(0.0, seconds)); }

void Engine::WakeAtGameTime(double time) {
    // With the game clock stopped the moment does not come nearer, and the division below needs a
    // positive scale. At scale 0.5, 3 game seconds ahead means 6 real ones.
    if (time_.timeScale <= 0) return;
    WakeWithin((time - time_.time) / time_.timeScale);
}

double Engine::IdleWait() const {
    double wait = wakeWithin_;
    if (wait <= 0) return 0;
    if (tweens_->ActiveCount() > 0) return 0;
    wait = std::min(wait, timers_->IdleWait(time_));
    for (const auto& s : subsystems_) {
        if (wait <= 0) break;
        wait = std::min(wait, s.subsystem->IdleWait());
    }
    return std::max(0.0, wait);
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the callbacks, so a nested call returns at once. Quit callbacks run while
    // subsystems still work; timers and tweens go last, including those started during the
    // teardown.
    shutDown_ = true;
    scene_->RunApplicationQuit();
    for (auto& s : subsystems_) s.subsystem->Shutdown();
    scene_->Clear();
    timers_->CancelAll();
    tweens_->KillAll();
}

}  // namespace ov
