#pragma once
// Which SDL renderer draws a window's frames. Without a graphics card SDL's accelerated renderer
// is Mesa's OpenGL rasterising on the CPU (llvmpipe and kin) with its own threads and memory; our
// software renderer draws the same frame for a fraction of that, with the pixels of a headless
// frame. With a card: the accelerated renderer, waiting for vsync.
//
//   RendererFacts facts{.setting = RendererMode::Auto, .gpuDevice = RendererChoice::ProbeGpuDevice()};
//   RendererChoice choice = RendererChoice::Choose(facts);   // before opening anything
//   ... open the accelerated renderer, then facts.glRenderer = its GL_RENDERER; Choose(facts) again
#include <optional>
#include <string>
#include <string_view>

namespace ov {

/// What the settings ask for: decide by the machine, or force one renderer.
enum class RendererMode { Auto, Software, Accelerated };

/// What is known about the display when the choice is made.
struct RendererFacts {
    RendererMode setting = RendererMode::Auto;
    /// Whether the machine has a GPU render node; unset where that cannot be told.
    std::optional<bool> gpuDevice{};
    /// GL_RENDERER of the accelerated renderer once opened; empty before (or not GL).
    std::string glRenderer{};
};

struct RendererChoice {
    bool software = false;
    /// Why, in words for the log line.
    std::string reason;

    static RendererChoice Choose(const RendererFacts& facts);
    /// Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
    static bool NamesSoftwareRasteriser(std::string_view glRenderer);
    /// "auto", "software" or "accelerated" (any case); unset for anything else.
    static std::optional<RendererMode> ParseMode(std::string_view text);
    /// The setting in force: the environment's ORVANTIS_RENDERER (ENV, null when unset) over the
    /// settings file's display.renderer (FILE); a value neither names gets a log line and Auto.
    static RendererMode ModeFromSettings(const char* env, const std::optional<std::string>& file);
    /// Linux: whether /dev/dri holds a render node (renderD*). Unset elsewhere.
    static std::optional<bool> ProbeGpuDevice();
};

}  // namespace ov
