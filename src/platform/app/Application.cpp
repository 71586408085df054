#include "app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

#include "services/DeviceRegion.h"
#include "app/Driver.h"
#include "app/Engine.h"
#include "input/Input.h"
#include "text/Localization.h"
#include "base/Log.h"
#include "data/Prefs.h"
#include "audio/AudioManager.h"
#include "services/AdMediation.h"
#include "services/Analytics.h"
#include "services/MobileServices.h"
#include "services/Haptics.h"
#include "services/ServiceConfig.h"
#include "physics/BodyInterpolation.h"
#include "physics/PhysicsWorld.h"
#include "render/Renderer.h"
#include "ui/UISystem.h"
#include "templates/TemplateLibrary.h"
#include "services/IdentityCommands.h"
#include "services/IdentityService.h"
#include "services/ServiceClock.h"
#ifdef __EMSCRIPTEN__
#include "web/WebHost.h"
#endif

namespace ov {
namespace {

std::vector<std::function<void(Application&)>>& StartupHooks() {
    static std::vector<std::function<void(Application&)>> hooks;
    return hooks;
}

bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        w = std::stoi(s.substr(0, x));
        h = std::stoi(s.substr(x + 1));
    } catch (...) {
        return false;
    }
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

}  // namespace

std::string AppOptions::Usage() {
    return "usage: orvantis [options]\n"
           "  --headless         run without a window, with a fixed frame time and no sleeping\n"
           "  --drive            read driver commands from standard input, answer on standard output\n"
           "  --script FILE      read driver commands from FILE\n"
           "  --data-dir DIR     preferences and log folder (default $XDG_DATA_HOME/orvantis)\n"
           "  --assets DIR       assets folder (default: the source tree's assets/)\n"
           "  --region ISO3      device region, e.g. FRA (default: from LC_ALL, LC_MESSAGES, LANG)\n"
           "  --size WxH         window or headless frame size (default 1280x720)\n"
           "  --frame-dt S       headless frame time in seconds (default 1/120)\n"
           "  --config FILE      settings of the service simulators (default: ASSETS/Config/services.json)\n"
           "  --render-every-frame  draw every frame, also headless (benchmarks)\n"
           "  --scene PATH       another scene to start with (tools and test screens)\n"
           "  --help             this text\n";
}

std::filesystem::path AppOptions::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "orvantis";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "orvantis";
    return std::filesystem::current_path() / "orvantis-data";
}

std::filesystem::path AppOptions::DefaultAssetsDir() { return ORVANTIS_SOURCE_ASSETS; }

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    o.dataDir = DefaultDataDir();
    o.assetsDir = DefaultAssetsDir();
    auto need = [&](size_t& i) -> const std::string* {
        if (i + 1 >= args.size()) {
            o.error = args[i] + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--drive") {
            o.drive = true;
        } else if (a == "--render-every-frame") {
            o.renderEveryFrame = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--script") {
            if ((v = need(i))) o.script = *v;
        } else if (a == "--data-dir") {
            if ((v = need(i))) o.dataDir = *v;
        } else if (a == "--assets") {
            if ((v = need(i))) o.assetsDir = *v;
        } else if (a == "--config") {
            if ((v = need(i))) o.configFile = *v;
        } else if (a == "--region") {
            if ((v = need(i))) o.region = *v;
        } else if (a == "--scene") {
            if ((v = need(i))) o.scene = *v;
        } else if (a == "--size") {
            if ((v = need(i)) && !ParseSize(*v, o.width, o.height)) o.error = "--size takes WxH, e.g. 1280x720";
        } else if (a == "--frame-dt") {
            if ((v = need(i))) {
                char* end = nullptr;
                const float dt = std::strtof(v->c_str(), &end);
                if (!end || *end || !(dt > 0.0001f && dt <= 0.5f)) {
                    o.error = "--frame-dt takes seconds between 0.0001 and 0.5";
                } else {
                    o.frameDt = dt;
                }
            }
        } else {
            o.error = "unknown option " + a;
        }
    }
    return o;
}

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
    engine_ = std::make_unique<Engine>(EngineConfig{options_.dataDir, options_.assetsDir, options_.headless});
    // Read before any service starts: each takes its settings from here.
    const std::filesystem::path configFile =
        options_.configFile.empty() ? options_.assetsDir / "Config" / "services.json" : options_.configFile;
    const ServiceConfig* services = engine_->AddSubsystem(ServiceConfig::FromFile(configFile));
    // Order matters: the frame loop calls subsystems in the order they were added (input, then
    // the UI's pointer dispatch; physics in the fixed steps; drawing last).
    Input* input = engine_->AddSubsystem(std::make_unique<Input>(SDL_WasInit(SDL_INIT_VIDEO) != 0));
    input->onQuit = [this] { engine_->Quit(); };
    UISystem* ui = engine_->AddSubsystem(std::make_unique<UISystem>());
    engine_->AddSubsystem(std::make_unique<PhysicsWorld>());
    engine_->AddSubsystem(std::make_unique<BodyInterpolation>());
    engine_->AddSubsystem(std::make_unique<Localization>(options_.assetsDir / "Localization"));
    // Nobody listens to a headless run: no audio device, no audio thread to wait for at exit.
    engine_->AddSubsystem(std::make_unique<AudioManager>(options_.assetsDir, engine_->prefs(), !options_.headless));
    Analytics* analytics = engine_->AddSubsystem(std::make_unique<Analytics>(options_.dataDir, services));
    AdMediation* ads = engine_->AddSubsystem(std::make_unique<AdMediation>(engine_->prefs(), services));
    MobileServices* mobile = engine_->AddSubsystem(std::make_unique<MobileServices>(engine_->prefs(), options_.assetsDir, services));
    engine_->AddSubsystem(std::make_unique<Haptics>());
    ServiceClock* clock = engine_->AddSubsystem(std::make_unique<ServiceClock>());
    {
        std::ifstream holidays(options_.assetsDir / "Config" / "holidays.json");
        const std::string text((std::istreambuf_iterator<char>(holidays)), std::istreambuf_iterator<char>());
        if (!holidays) Log::Info("holidays: cannot read Config/holidays.json; no public holidays are known");
        const ServiceConfig& config = *Engine::Get().Find<ServiceConfig>();
        // A tester may start the clock at a chosen moment (a Friday evening, a school night).
        if (config.Has("antiaddiction", "clock") && !clock->Set(config.String("antiaddiction", "clock", "")))
            Log::Info("services config: antiaddiction.clock must be YYYY-MM-DDTHH:MM:SS+HH:MM; the clock keeps "
                      "the machine's time");
        engine_->AddSubsystem(std::make_unique<IdentityService>(engine_->prefs(), *clock,
                                                                IdentityService::ReadSettings(config, text)));
    }
    RendererConfig render;
    render.headless = options_.headless;
    render.width = options_.width;
    render.height = options_.height;
    Renderer* renderer = engine_->AddSubsystem(std::make_unique<Renderer>(render));
    renderer->renderEveryFrame = options_.renderEveryFrame;
#ifdef __EMSCRIPTEN__
    // A driven page shows the frame each driver command ends on (WebHost draws it).
    renderer->drawOnRequest = options_.drive && !options_.renderEveryFrame;
#endif
    driver_ = std::make_unique<Driver>(*engine_, [this] { StepFrame(); });
    ui->RegisterDriverCommands(*driver_);
    driver_->Register("window", [](const std::string& args) {
        WindowEvent e{};
        if (!Input::ParseWindowEvent(args, e))
            return Driver::Reply::Fail("window takes focus-lost, focus-gained, minimized or restored");
        if (Input* input = Engine::Get().Find<Input>()) input->InjectWindowEvent(e);
        return Driver::Reply::Ok();
    });
    analytics->RegisterDriverCommands(*driver_);
    ads->RegisterDriverCommands(*driver_);
    mobile->RegisterDriverCommands(*driver_);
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
