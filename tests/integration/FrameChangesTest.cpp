// The software renderer draws only what a frame changes from the one on screen, and nothing when
// it changes nothing. That is only sound if the picture is the one a whole redraw would make: a
// level flown along its trace (the player, its flame, the timer, the camera moving on) is
// compared, frame after frame, with the same state drawn whole.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "GameFixture.h"
#include "render/Renderer.h"

namespace ov::test {
namespace {

class FrameChangesTest : public GameFixture {
protected:
    Renderer& renderer() { return engine().Require<Renderer>(); }

    std::string Picture() {
        const std::filesystem::path file = dir().path() / "frame.png";
        EXPECT_TRUE(renderer().SaveScreenshot(file));
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// One frame, drawn as a watched game draws it.
    void Frame() {
        Frames(1);
        renderer().RenderNow();
    }

    /// The frame on screen against the same state drawn whole; whether it had been drawn in part.
    bool ExpectSameAsWhole(const std::string& where) {
        const Vec2 size = renderer().ScreenSize();
        const Rect touched = renderer().Touched();
        const bool part = touched.w * touched.h < size.x * size.y;
        const std::string drawn = Picture();
        renderer().ForgetShownFrame();
        renderer().RenderNow();
        EXPECT_TRUE(Picture() == drawn) << where << ": the frame drawn where it changed is not the whole frame";
        return part;
    }
};

TEST_F(FrameChangesTest, AFrameDrawnWhereItChangedIsTheFrameDrawnWhole) {
    int framesBeforeTap = 0;
    const std::vector<std::string> trace = TraceFromTap(1, &framesBeforeTap);
    Run("load 1");
    AlignWithTrace(framesBeforeTap);
    renderer().RenderNow();
    int frame = 0, compared = 0, inPart = 0;
    for (const std::string& line : trace) {
        if (line.rfind("frames ", 0) != 0) {
            if (line != "quit") Run(line);
            continue;
        }
        for (int n = std::stoi(line.substr(7)); n > 0; --n) {
            renderer().ForgetTouched();
            Frame();
            if (++frame % 23 != 0) continue;
            ++compared;
            inPart += ExpectSameAsWhole("frame " + std::to_string(frame) + " after the tap");
        }
    }
    ASSERT_GT(compared, 40);
    // Most frames of a flight change a small part of the screen; were none drawn in part, the
    // comparison above would have shown nothing.
    EXPECT_GT(inPart, compared / 2);

    // The level complete screen: its confetti falls over the whole screen, and a frame is drawn
    // again only where the pieces were and are, under the panel and its dimming.
    ASSERT_TRUE(Exists("UICanvas/UILevelFinish")) << "the trace missed the door";
    int confetti = 0, confettiInPart = 0;
    for (int n = 1; n <= 600; ++n) {
        renderer().ForgetTouched();
        Frame();
        if (n % 17 != 0) continue;
        ++confetti;
        confettiInPart += ExpectSameAsWhole("level complete, frame " + std::to_string(n));
    }
    EXPECT_GT(confettiInPart, confetti / 2);
}

TEST_F(FrameChangesTest, AFrameThatChangesNothingIsNeitherDrawnNorShown) {
    Run("seconds 12");  // the home screen's hints have come to rest
    Frame();
    Frame();
    const uint64_t shown = renderer().PresentedFrames();
    renderer().ForgetTouched();
    Frame();
    Frame();
    EXPECT_EQ(renderer().PresentedFrames(), shown);
    EXPECT_LE(renderer().Touched().w, 0.0f);
    renderer().ForgetShownFrame();
    renderer().RenderNow();
    EXPECT_EQ(renderer().PresentedFrames(), shown + 1) << "a frame drawn over meanwhile is drawn whole";
    EXPECT_EQ(renderer().Touched().w, renderer().ScreenSize().x);
}

}  // namespace
}  // namespace ov::test
