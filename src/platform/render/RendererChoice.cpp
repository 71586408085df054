/*
 * Decides between the software and the accelerated SDL renderer. ModeFromSettings turns the
 * environment or the settings file into a mode, ProbeGpuDevice looks for a render node, and Choose
 * weighs these facts together with the GL renderer's name. Nothing here keeps state, so Choose can
 * run once with an empty name and again when the name is known, and the second answer may differ
 * from the first.
 */
#include "render/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/Log.h"

namespace ov {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

bool RendererChoice::NamesSoftwareRasteriser(std::string_view glRenderer) {
    // Mesa names its CPU rasterisers in GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256 bits)",
    // "softpipe", "Software Rasterizer" for swrast); SwiftShader is Google's.
    const std::string name = Lower(glRenderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

RendererChoice RendererChoice::Choose(const RendererFacts& facts) {
    switch (facts.setting) {
        case RendererMode::Software: return {true, "forced by the renderer setting"};
        case RendererMode::Accelerated: return {false, "forced by the renderer setting"};
        case RendererMode::Auto: break;
    }
    // An unset optional does not equal false, so a machine that cannot be probed goes on to the
    // name checks; only a definite no ends here.
    if (facts.gpuDevice == false) return {true, "no GPU render node in /dev/dri"};
    if (NamesSoftwareRasteriser(facts.glRenderer))
        return {true, "the GL renderer \"" + facts.glRenderer + "\" rasterises on the CPU"};
    if (facts.glRenderer.empty()) return {false, "a GPU may be present"};
    return {false, "GL renderer \"" + facts.glRenderer + "\""};
}

std::optional<RendererMode> RendererChoice::ParseMode(std::string_view text) {
    const std::string s = Lower(text);
    if (s == "auto") return RendererMode::Auto;
    if (s == "software") return RendererMode::Software;
    if (s == "accelerated") return RendererMode::Accelerated;
    return std::nullopt;
}

RendererMode RendererChoice::ModeFromSettings(const char* env, const std::optional<std::string>& file) {
    std::string_view value, origin;
    // An empty variable counts as unset and lets the file's value through. A non-empty but unknown
    // one does not: it ends in Auto without the file's value being tried.
    if (env && *env) {
        value = env;
        origin = "ORVANTIS_RENDERER";
    } else if (file) {
        value = *file;
        origin = "the settings' display.renderer";
    } else {
        return RendererMode::Auto;
    }
    if (auto mode = ParseMode(value)) return *mode;
    Log::Info(std::string(origin) + " must be auto, software or accelerated, not \"" +
              std::string(value.substr(0, 40)) + "\"; choosing by the display");
    return RendererMode::Auto;
}

std::optional<bool> RendererChoice::ProbeGpuDevice() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    std::error_code ec;
    // A missing /dev/dri sets ec and ends the loop at once, which gives false, not unset. rfind at
    // position 0 is a prefix test: renderD128 matches, card0 does not.
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return std::nullopt;
#endif
}

}  // namespace ov
