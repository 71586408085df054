/*
 * Builds an engine and hands it to the caller with the requested subsystems already joined to it.
 * The service settings go in first, and the pointer to them then both feeds the later services and
 * decides whether those are added at all. The engine owns each subsystem, so the raw pointers
 * passed between them here are only borrowed. Identity has its own helper because it needs a
 * holiday file and a clock that may have to be moved first.
 */
#include "app/EngineSetup.h"

#include <cstdlib>
#include <iterator>
#include <string>

#include "engine/Engine.h"
#include "audio/AudioManager.h"
#include "base/Log.h"
#include "data/BoundedFile.h"
#include "data/JsonText.h"
#include "input/Input.h"
#include "net/WebRequests.h"
#include "physics/BodyInterpolation.h"
#include "physics/PhysicsWorld.h"
#include "render/ColliderOverlay.h"
#include "render/Renderer.h"
#include "services/AdMediation.h"
#include "services/Analytics.h"
#include "services/Haptics.h"
#include "services/IdentityService.h"
#include "services/MobileServices.h"
#include "services/ServiceClock.h"
#include "services/ServiceConfig.h"
#include "text/Localization.h"
#include "ui/UISystem.h"

namespace ov {
namespace {

// The clock is set before the identity service is built on it, so that service starts out with the
// chosen moment already in place.
void AddIdentity(Engine& engine, const std::filesystem::path& assetsDir, const ServiceConfig& config,
                 ServiceClock& clock) {
    // A failed read is not fatal: the reason is logged and the service is still created, with
    // whatever text holds.
    std::string text, why;
    if (!BoundedFile::Read(assetsDir / "Config" / "holidays.json", kMaxJsonFileBytes, text, why))
        Log::Info("holidays: Config/holidays.json " + why + "; no public holidays are known");
    // A tester may start the clock at a chosen moment (a Friday evening, a school night).
    if (config.Has("antiaddiction", "clock") && !clock.Set(config.String("antiaddiction", "clock", "")))
        Log::Info("services config: antiaddiction.clock must be YYYY-MM-DDTHH:MM:SS+HH:MM; the clock keeps "
                  "the machine's time");
    engine.AddSubsystem(
        std::make_unique<IdentityService>(engine.prefs(), clock, IdentityService::ReadSettings(config, text)));
}

}  // namespace

std::unique_ptr<Engine> EngineSetup::Build() const {
    auto engine = std::make_unique<Engine>(EngineConfig{dataDir, assetsDir, headless});
    Engine& e = *engine;
    auto has = [this](EnginePart part) { return parts.Has(part); };
    // Read before any service starts: each takes its settings from here.
    const ServiceConfig* services = nullptr;
    // Without the Services part this pointer stays null, and the blocks below test it rather than
    // the part.
    if (has(EnginePart::Services))
        services = e.AddSubsystem(
            ServiceConfig::FromFile(configFile.empty() ? assetsDir / "Config" / "services.json" : configFile));
    // Order matters: the frame loop calls subsystems in the order they were added (input, then
    // the UI's pointer dispatch; physics in the fixed steps; drawing last).
    if (has(EnginePart::Input)) e.AddSubsystem(std::make_unique<Input>(inputEvents));
    if (has(EnginePart::UI)) e.AddSubsystem(std::make_unique<UISystem>());
    if (has(EnginePart::Physics)) e.AddSubsystem(std::make_unique<PhysicsWorld>());
    if (has(EnginePart::Interpolation)) e.AddSubsystem(std::make_unique<BodyInterpolation>());
    if (has(EnginePart::Localization)) e.AddSubsystem(std::make_unique<Localization>(assetsDir / "Localization"));
    // An explicit audioDevice wins over headless: unset with headless true gives false, while a
    // set true asks for a device even in a headless run.
    if (has(EnginePart::Audio))
        e.AddSubsystem(std::make_unique<AudioManager>(soundsDir.empty() ? assetsDir : soundsDir, e.prefs(),
                                                      audioDevice.value_or(!headless)));
    if (services) {
        e.AddSubsystem(std::make_unique<Analytics>(dataDir, services));
        e.AddSubsystem(std::make_unique<AdMediation>(e.prefs(), services));
        e.AddSubsystem(std::make_unique<MobileServices>(e.prefs(), assetsDir, services));
    }
    if (has(EnginePart::Haptics)) e.AddSubsystem(std::make_unique<Haptics>());
    if (services) e.AddSubsystem(std::make_unique<WebRequests>(leaderboardUrl));
    // The clock is an argument of the call, so it joins the engine before AddIdentity runs and
    // adds the identity service after it.
    if (services) AddIdentity(e, assetsDir, *services, *e.AddSubsystem(std::make_unique<ServiceClock>()));
    if (has(EnginePart::Renderer)) {
        RendererConfig render;
        render.headless = headless;
        render.width = width;
        render.height = height;
        render.vsync = vsync;
        render.mode = RendererChoice::ModeFromSettings(
            std::getenv("ORVANTIS_RENDERER"), services ? services->OptionalString("display", "renderer") : std::nullopt);
        // AddSubsystem returns the renderer it has just stored, which lets this flag be set after
        // construction.
        e.AddSubsystem(std::make_unique<Renderer>(render))->renderEveryFrame = renderEveryFrame;
        // The overlay needs both parts: physics without a renderer, or a renderer without physics,
        // gets none.
        if (has(EnginePart::Physics)) e.AddSubsystem(std::make_unique<ColliderOverlay>(e));
    }
    return engine;
}

}  // namespace ov
