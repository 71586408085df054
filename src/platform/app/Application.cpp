#include "app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "services/DeviceRegion.h"
#include "app/Driver.h"
#include "app/Engine.h"
#include "app/EngineSetup.h"
#include "input/Input.h"
#include "base/Log.h"
#include "services/AdMediation.h"
#include "services/Analytics.h"
#include "services/MobileServices.h"
#include "render/Renderer.h"
#include "templates/TemplateLibrary.h"
#include "ui/UISystem.h"
#include "services/IdentityCommands.h"
#include "services/IdentityService.h"
#ifdef __EMSCRIPTEN__
#include "web/WebHost.h"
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
    // The canvas shows the software renderer's frames: the same pixels as the desktop's
    // headless frames, and no dependence on the browser's WebGL.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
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
    engine_ = setup.Build();
    engine_->Require<Input>().onQuit = [this] { engine_->Quit(); };
#ifdef __EMSCRIPTEN__
    // A driven page shows the frame each driver command ends on (WebHost draws it).
    engine_->Require<Renderer>().drawOnRequest = options_.drive && !options_.renderEveryFrame;
#endif
    driver_ = std::make_unique<Driver>(*engine_, [this] { StepFrame(); });
    engine_->Require<UISystem>().RegisterDriverCommands(*driver_);
    driver_->Register("window", [](const std::string& args) {
        WindowEvent e{};
        if (!Input::ParseWindowEvent(args, e))
            return Driver::Reply::Fail("window takes focus-lost, focus-gained, minimized or restored");
        if (Input* input = Engine::Get().Find<Input>()) input->InjectWindowEvent(e);
        return Driver::Reply::Ok();
    });
    engine_->Require<Analytics>().RegisterDriverCommands(*driver_);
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

void Application::StepFrame() {
    bool fixedStep = options_.headless;
#ifdef __EMSCRIPTEN__
    // In the browser a driven game advances by the driver's fixed frame time, as headless.
    fixedStep = fixedStep || options_.drive;
#endif
    if (fixedStep) {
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
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace the loop; waiting here would only spin.
    (void)frameSeconds;
#else
    if (elapsed < frameSeconds) {
        SDL_Delay(static_cast<Uint32>((frameSeconds - elapsed) * 1000.0));
        now = SDL_GetPerformanceCounter();
        elapsed = double(now - lastCounter_) / double(freq);
    }
#endif
    lastCounter_ = now;
    engine_->Frame(static_cast<float>(std::clamp(elapsed, 0.0, 0.1)));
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
    if (!options_.script.empty()) {
        std::ifstream file(options_.script);
        if (!file) {
            Log::Info("cannot read the script " + options_.script.string());
            status = 2;
        } else {
            status = RunCommands(file);
        }
    } else if (options_.drive) {
        status = RunCommands(std::cin);
    } else {
        while (!engine_->QuitRequested()) StepFrame();
    }
    engine_->Shutdown();
    return status;
}

}  // namespace ov
