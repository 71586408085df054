#include "app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "services/DeviceRegion.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "input/Input.h"
#include "net/WebRequests.h"
#include "base/Log.h"
#include "services/AdMediation.h"
#include "services/Analytics.h"
#include "services/MobileServices.h"
#include "render/ColliderOverlay.h"
#include "render/Renderer.h"
#include "templates/TemplateLibrary.h"
#include "ui/UISystem.h"
#include "services/IdentityCommands.h"
#include "services/IdentityService.h"
#ifdef __EMSCRIPTEN__
#include "web/WebHost.h"
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ov {
namespace {

std::vector<std::function<void(Application&)>>& StartupHooks() {
    static std::vector<std::function<void(Application&)>> hooks;
    return hooks;
}

}  // namespace

void Application::AddStartupHook(std::function<void(Application&)> hook) { StartupHooks().push_back(std::move(hook)); }

Application::Application(AppOptions options) : options_(std::move(options)) {
#if defined(__GLIBC__)
    // Pictures are megabytes each, made and dropped level after level, some on the worker that
    // makes them ahead. glibc would raise its mmap threshold past their size at the first one
    // freed and keep the rest in its heaps, where they stay resident after being freed; a fixed
    // threshold gives each large picture its own mapping, returned whole when it goes.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (options_.headless) {
        // Even with a display around, a headless run must never open a window.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Nobody listens to a headless run; the dummy driver also keeps it off the sound card.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Warning(std::string("SDL video could not start (") + SDL_GetError() + "); input events are off");
    }
#ifdef __EMSCRIPTEN__
    // A page has no locale environment of its own; the browser's language names the region.
    if (!options_.region) options_.region = WebHost::BrowserRegion();
#endif
    DeviceRegion::SetOverride(options_.region);
    EngineSetup setup;
    setup.dataDir = options_.dataDir;
    setup.assetsDir = options_.assetsDir;
    setup.headless = options_.headless;
    setup.parts = EngineParts::All();
    setup.configFile = options_.configFile;
    setup.inputEvents = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    setup.width = options_.width;
    setup.height = options_.height;
    setup.renderEveryFrame = options_.renderEveryFrame;
    setup.leaderboardUrl = options_.leaderboardUrl;
    // Frames wait for the display where it offers vsync; the frame-rate target paces the rest.
    setup.vsync = true;
    engine_ = setup.Build();
    engine_->Require<Input>().onQuit = [this] { engine_->Quit(); };
    if (options_.showHitboxes) engine_->Require<ColliderOverlay>().SetForced(true);
#ifdef __EMSCRIPTEN__
    // A driven page shows the frame each driver command ends on (WebHost draws it).
    engine_->Require<Renderer>().drawOnRequest = options_.drive && !options_.renderEveryFrame;
#endif
    driver_ = std::make_unique<Driver>(*engine_, [this] { StepDrivenFrame(); });
    engine_->Require<UISystem>().RegisterDriverCommands(*driver_);
    driver_->Register("window", [](const std::string& args) {
        WindowEvent e{};
        if (!Input::ParseWindowEvent(args, e))
            return Driver::Reply::Fail("window takes focus-lost, focus-gained, minimized or restored");
        if (Input* input = Engine::Get().Find<Input>()) input->InjectWindowEvent(e);
        return Driver::Reply::Ok();
    });
    engine_->Require<Analytics>().RegisterDriverCommands(*driver_);
    engine_->Require<WebRequests>().RegisterDriverCommands(*driver_);
    engine_->Require<AdMediation>().RegisterDriverCommands(*driver_);
    engine_->Require<MobileServices>().RegisterDriverCommands(*driver_);
    for (const char* word : {"identity", "antiaddiction", "clock"}) {
        const std::string w = word;
        driver_->RegisterService(w, [w](const std::string& args) {
            IdentityService* identity = Engine::Get().Find<IdentityService>();
            if (!identity) return Driver::Reply::Fail("no identity service");
            if (w == "identity") return IdentityCommands::Identity(*identity, args);
            if (w == "antiaddiction") return IdentityCommands::AntiAddiction(*identity, args);
            return IdentityCommands::Clock(*identity, args);
        });
    }
    driver_->RegisterServiceState("identity", [] {
        IdentityService* identity = Engine::Get().Find<IdentityService>();
        return identity ? identity->StateJson() : std::string("{}");
    });
    driver_->Register("run", [this](const std::string& args) {
        double s = 0;
        if (!Driver::ParseDecimal(args, 0, 600, s))
            return Driver::Reply::Fail("run takes seconds from 0 to 600, got \"" + args.substr(0, 40) + "\"");
        Renderer* renderer = Engine::Get().Find<Renderer>();
        const uint64_t frame0 = engine_->time().frameCount;
        const uint64_t drawn0 = renderer ? renderer->RenderedFrames() : 0;
        const uint64_t shown0 = renderer ? renderer->PresentedFrames() : 0;
        if (renderer) renderer->ForgetTouched();
        RunFor(s);
        const uint64_t drawn = renderer ? renderer->RenderedFrames() - drawn0 : 0;
        const uint64_t shown = renderer ? renderer->PresentedFrames() - shown0 : 0;
        const Rect touched = renderer ? renderer->Touched() : Rect{};
        const Input* input = Engine::Get().Find<Input>();
        return Driver::Reply::Ok(
            driver_->FrameMembers() + ",\"frames\":" + std::to_string(engine_->time().frameCount - frame0) +
            ",\"drawn\":" + std::to_string(drawn) + ",\"presented\":" + std::to_string(shown) + ",\"touched\":[" +
            std::to_string(int(touched.x)) + "," + std::to_string(int(touched.y)) + "," +
            std::to_string(int(touched.w)) + "," + std::to_string(int(touched.h)) +
            "],\"pressDelayMs\":" + std::to_string(input ? input->LastPressDelayMs() : 0));
    });
    driver_->Register("step", [this](const std::string& args) {
        if (args != "fixed" && args != "real") return Driver::Reply::Fail("step takes fixed or real");
        if (args == "real" && FixedStep()) return Driver::Reply::Fail("step real: this run has no real time");
        drivenFixed_ = args == "fixed";
        return Driver::Reply::Ok("\"step\":\"" + args + "\"");
    });
    driver_->Register("screenshot", [](const std::string& args) {
        Renderer* renderer = Engine::Get().Find<Renderer>();
        if (args.empty()) return Driver::Reply::Fail("screenshot takes a file name");
        if (!renderer || !renderer->SaveScreenshot(args)) return Driver::Reply::Fail("cannot write " + args);
        return Driver::Reply::Ok();
    });
}

Application::~Application() {
    driver_.reset();
    engine_.reset();
    SDL_Quit();
}

bool Application::FixedStep() const {
#ifdef __EMSCRIPTEN__
    // In the browser a driven game advances by the driver's fixed frame time, as headless.
    return options_.headless || options_.drive;
#else
    return options_.headless;
#endif
}

void Application::StepFrame() {
    if (FixedStep()) {
        engine_->Frame(options_.frameDt);
        return;
    }
    // Real time, clamped so that a stall (a debugger, a dragged window) does not become one
    // huge step, and paced to the frame-rate target.
    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    if (lastCounter_ == 0) lastCounter_ = now - freq / 60;
    const int target = std::max(1, engine_->targetFrameRate);
    const double frameSeconds = 1.0 / target;
    double elapsed = double(now - lastCounter_) / double(freq);
    double longest = 0.1;
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace the loop; waiting here would only spin.
    (void)frameSeconds;
#else
    if (wokeFromWait_) {
        // The loop slept while nothing moved: that time really passed (a timer due after it
        // must find it gone), and input that woke the loop is answered at once.
        longest = elapsed + 0.1;
    } else if (elapsed < frameSeconds) {
        SDL_Delay(static_cast<Uint32>((frameSeconds - elapsed) * 1000.0));
        now = SDL_GetPerformanceCounter();
        elapsed = double(now - lastCounter_) / double(freq);
    }
#endif
    wokeFromWait_ = false;
    lastCounter_ = now;
    engine_->Frame(static_cast<float>(std::clamp(elapsed, 0.0, longest)));
}

void Application::StepDrivenFrame() {
    if (!drivenFixed_ || FixedStep()) {
        StepFrame();
        return;
    }
    engine_->Frame(options_.frameDt);
    // The next frame of real time is measured from its own start, not from before these frames.
    lastCounter_ = 0;
}

bool Application::WaitForInput(double seconds) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t start = SDL_GetPerformanceCounter();
    const bool events = SDL_WasInit(SDL_INIT_EVENTS) != 0;
    for (;;) {
        const double left = seconds - double(SDL_GetPerformanceCounter() - start) / double(freq);
        if (left <= 0) return false;
        const int ms = static_cast<int>(std::clamp(std::ceil(left * 1000.0), 1.0, 3600.0 * 1000.0));
        if (!events) {
            SDL_Delay(static_cast<Uint32>(ms));
            continue;
        }
        // A null event leaves what arrived in the queue for the input phase to read.
        if (SDL_WaitEventTimeout(nullptr, ms)) return true;
    }
}

void Application::LoopStep(uint64_t deadline) {
    if (FixedStep()) {
        StepFrame();
        return;
    }
    constexpr int kSettleFrames = 2;
    if (settleFrames_ > 0) {
        --settleFrames_;
        StepFrame();
        return;
    }
    const double frameSeconds = 1.0 / std::max(1, engine_->targetFrameRate);
    double wait = engine_->IdleWait();
    if (wait <= frameSeconds) {
        StepFrame();
        return;
    }
    bool cut = false;
    if (deadline != 0) {
        const uint64_t now = SDL_GetPerformanceCounter();
        const double left = now >= deadline ? 0 : double(deadline - now) / double(SDL_GetPerformanceFrequency());
        if (left < wait) {
            wait = left;
            cut = true;
        }
    }
    // Nothing on screen moves: no frame until input comes or something falls due.
    const bool input = WaitForInput(wait);
    if (!input && cut) return;
    wokeFromWait_ = true;
    // Input is answered by a few frames at once; a wait that simply ran out (something due, an
    // animation drawn at its own rate) needs only its one.
    if (input) settleFrames_ = kSettleFrames;
    StepFrame();
}

void Application::RunFor(double seconds) {
    if (FixedStep()) {
        driver_->AdvanceSeconds(seconds);
        return;
    }
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t deadline = SDL_GetPerformanceCounter() + static_cast<uint64_t>(seconds * double(freq));
    while (!engine_->QuitRequested() && SDL_GetPerformanceCounter() < deadline) LoopStep(deadline);
}

int Application::RunCommands(std::istream& in) {
    std::string line;
    while (!driver_->QuitRequested() && !engine_->QuitRequested() && std::getline(in, line)) {
        const std::string answer = driver_->Execute(line);
        if (!answer.empty()) {
            std::cout << answer << "\n";
            std::cout.flush();
        }
    }
    return driver_->AnyFailed() ? 1 : 0;
}

void Application::Start() {
    if (started_) return;
    started_ = true;
    if (!engine_->templates().InstantiateScene(options_.scene, engine_->scene()))
        Log::Info("the scene \"" + options_.scene + "\" could not be loaded; running an empty scene");
    for (auto& hook : StartupHooks()) hook(*this);
}

int Application::Run() {
    Start();
#ifdef __EMSCRIPTEN__
    // The page's frame loop takes over; drive() reaches the driver from JavaScript.
    WebHost::RunMainLoop(*this, options_.drive);
    return 0;
#endif
    int status = 0;
    if (options_.scripts.size() > 1) {
        // One game runs one script: a batch is ScriptBatch's, a fresh game for each.
        Log::Warning("an application runs one script; ScriptBatch replays several");
        status = 2;
    } else if (!options_.scripts.empty()) {
        std::ifstream file(options_.scripts.front());
        if (!file) {
            Log::Info("cannot read the script " + options_.scripts.front().string());
            status = 2;
        } else {
            status = RunCommands(file);
        }
    } else if (options_.drive) {
        status = RunCommands(std::cin);
    } else {
        while (!engine_->QuitRequested()) LoopStep();
    }
    engine_->Shutdown();
    return status;
}

}  // namespace ov
