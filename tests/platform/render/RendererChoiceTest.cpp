/*
 * Checks in two tables how the program settles on software or accelerated drawing. One feeds in
 * facts about the machine and looks at the decision and its stated reason; the other derives the
 * requested mode from an environment value and a file value. Both are plain function calls on
 * given values, so the tests need no window or graphics card.
 */
#include "render/RendererChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/Log.h"

namespace ov {
namespace {

// One row: the facts are the mode, whether a render node exists (nullopt if unknown) and the GL
// renderer's name, empty before GL is opened.
struct ChoiceCase {
    const char* what;
    RendererFacts facts;
    bool software;
    const char* reasonMentions;
};

TEST(RendererChoice, SoftwareWhereTheDisplayHasNoGpuAndTheSettingForcesEither) {
    // The rows fix the order of precedence: a forced mode beats everything, a missing node beats
    // the GL name, and only then does the name decide.
    const ChoiceCase cases[] = {
        {"no render node", {RendererMode::Auto, false, ""}, true, "/dev/dri"},
        {"no render node, whatever GL says", {RendererMode::Auto, false, "AMD Radeon RX 6600"}, true, "/dev/dri"},
        {"a render node, GL not opened yet", {RendererMode::Auto, true, ""}, false, "GPU"},
        {"llvmpipe", {RendererMode::Auto, true, "llvmpipe (LLVM 15.0.6, 256 bits)"}, true, "llvmpipe"},
        {"softpipe", {RendererMode::Auto, std::nullopt, "softpipe"}, true, "softpipe"},
        {"swrast", {RendererMode::Auto, true, "Mesa X11 swrast"}, true, "CPU"},
        {"classic swrast's name", {RendererMode::Auto, true, "Software Rasterizer"}, true, "CPU"},
        {"a real card", {RendererMode::Auto, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, false, "Intel"},
        // Mesa's hardware drivers name the LLVM they compile shaders with: not a CPU rasteriser.
        {"a card whose name holds LLVM", {RendererMode::Auto, true, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)"},
         false, "Radeon"},
        {"forced software on a card", {RendererMode::Software, true, "NVIDIA GeForce RTX 3060"}, true, "forced"},
        {"forced accelerated without a node", {RendererMode::Accelerated, false, ""}, false, "forced"},
        {"forced accelerated on llvmpipe", {RendererMode::Accelerated, false, "llvmpipe"}, false, "forced"},
    };
    for (const ChoiceCase& c : cases) {
        const RendererChoice choice = RendererChoice::Choose(c.facts);
        EXPECT_EQ(choice.software, c.software) << c.what;
        // Only a fragment is looked for, so the wording round it can change.
        EXPECT_NE(choice.reason.find(c.reasonMentions), std::string::npos) << c.what << ": " << choice.reason;
    }
}

TEST(RendererChoice, TheSettingComesFromTheEnvironmentOverTheFileAndBadValuesMeanAuto) {
    struct Case {
        const char* env;
        std::optional<std::string> file;
        RendererMode mode;
        bool logged;
    };
    // A non-empty variable hides the file even when its value is bad: "gpu" over "software" gives
    // Auto, not Software. Letter case doesn't matter.
    const Case cases[] = {
        {nullptr, std::nullopt, RendererMode::Auto, false},
        {nullptr, "software", RendererMode::Software, false},
        {nullptr, "Accelerated", RendererMode::Accelerated, false},
        {"", "software", RendererMode::Software, false},  // an empty variable is no setting
        {"accelerated", "software", RendererMode::Accelerated, false},
        {"SOFTWARE", std::nullopt, RendererMode::Software, false},
        {"auto", "software", RendererMode::Auto, false},
        {"gpu", "software", RendererMode::Auto, true},
        {nullptr, "opengl", RendererMode::Auto, true},
    };
    for (const Case& c : cases) {
        Log::TakeCaptured();
        EXPECT_EQ(RendererChoice::ModeFromSettings(c.env, c.file), c.mode)
            << (c.env ? c.env : "(unset)") << " / " << c.file.value_or("(unset)");
        const std::string log = Log::TakeCaptured();
        // Checked both ways: a bad value has to be logged, and a good one must not be.
        EXPECT_EQ(log.find("must be auto, software or accelerated") != std::string::npos, c.logged) << log;
    }
}

}  // namespace
}  // namespace ov
