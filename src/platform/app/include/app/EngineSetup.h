#pragma once
// The one way an engine is put together with its subsystems: the application asks for every part,
// tests and benchmarks for the parts they exercise, and all of them get the same subsystems built
// the same way and called in the same frame order.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace ov {

class Engine;

/// A part of the engine a set-up can add. Services are the simulators of the outside services
/// with their settings (analytics, ads, mobile services, the service clock, identity).
enum class EnginePart : uint16_t {
    Input = 1 << 0,
    UI = 1 << 1,
    Physics = 1 << 2,
    Interpolation = 1 << 3,
    Localization = 1 << 4,
    Audio = 1 << 5,
    Services = 1 << 6,
    Haptics = 1 << 7,
    Renderer = 1 << 8,
};

class EngineParts {
public:
    EngineParts() = default;
    EngineParts(std::initializer_list<EnginePart> parts) {
        for (EnginePart part : parts) bits_ |= uint16_t(part);
    }
    static EngineParts All() {
        EngineParts all;
        all.bits_ = uint16_t((uint16_t(EnginePart::Renderer) << 1) - 1);
        return all;
    }
    bool Has(EnginePart part) const { return (bits_ & uint16_t(part)) != 0; }

private:
    uint16_t bits_ = 0;
};

struct EngineSetup {
    std::filesystem::path dataDir{};
    std::filesystem::path assetsDir{};
    bool headless = true;
    /// Added in the frame order of the application, whatever order they are named in.
    EngineParts parts{};
    /// Settings of the service simulators; empty: ASSETS/Config/services.json.
    std::filesystem::path configFile{};
    /// The folder of the sounds and their mixer settings; empty: the assets folder.
    std::filesystem::path soundsDir{};
    /// Input reads SDL's event queue; only where SDL's video has started.
    bool inputEvents = false;
    /// Whether the audio manager opens a device; unset: not headless (nobody listens to a
    /// headless run, and without a device there is no audio thread to wait for at exit).
    std::optional<bool> audioDevice{};
    int width = 1280;
    int height = 720;
    /// Draw every frame, also headless (benchmarks of the whole frame).
    bool renderEveryFrame = false;
    /// The leaderboard service's address; empty: requests answer as offline.
    std::string leaderboardUrl{};
    /// A window's frames wait for the display's vsync where it offers one.
    bool vsync = false;

    std::unique_ptr<Engine> Build() const;
};

}  // namespace ov
