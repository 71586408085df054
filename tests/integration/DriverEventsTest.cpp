// What a player hears and feels during a run, read through the driver's `events`, and where things
// are, read through the transforms of `dump`.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/Gamemanager.h"

namespace ov::test {
namespace {

// Plays the opening of level 1 through driver commands and checks what the driver reports about
// it. One test empties the event list, starts a run, holds and releases thrust, then scans a
// single `events` answer for the music, analytics, sound and haptic entries. The other compares a
// `dump` of the player with the live object in the same process.
class DriverEventsTest : public GameFixture {};

TEST_F(DriverEventsTest, AStartedRunIsHeardFeltAndReportedWithTheFrameOfEach) {
    Run("load 1");
    Frames(2);
    Run("events");  // the loading and the home screen before it are not this test's business
    Click("UICanvas/UIStart/StartBtn");
    // Read once the click has returned, so it is the frame the click ended on. The music must have
    // started by then, while thrust, held only afterwards, must carry a later frame.
    const uint64_t tapFrame = engine().time().frameCount;
    Run("hold");
    Run("frames 40");
    Run("release");
    const JsonDocument doc = Run("events");
    const JsonView events = doc.Root().Get("events");
    ASSERT_TRUE(events.IsArray());
    bool music = false, analytics = false, thrust = false, pulse = false;
    uint64_t lastFrame = 0;
    // Unrelated events may lie between the expected ones, so the loop sets a flag per kind, and
    // the checks after it catch a kind that never came.
    for (size_t i = 0; i < events.Size(); ++i) {
        const JsonView e = events.At(i);
        const uint64_t frame = static_cast<uint64_t>(e.Get("frame").AsNumber());
        // Several events may share a frame; only a step backwards fails.
        EXPECT_GE(frame, lastFrame) << "in frame order";
        lastFrame = frame;
        const std::string kind = e.Get("kind").AsString();
        if (kind == "music" && e.Get("name").AsString() == "Loop#1" && e.Get("action").AsString() == "play") {
            music = true;
            EXPECT_LE(frame, tapFrame) << "the music starts with the run";
        }
        if (kind == "analytics" && e.Get("name").AsString() == "start_level") {
            analytics = true;
            ASSERT_EQ(e.Get("params").Size(), 1u);
            EXPECT_EQ(e.Get("params").At(0).AsString(), "level=1");
        }
        if (kind == "sound" && e.Get("name").AsString() == "missile" && e.Get("action").AsString() == "play") {
            thrust = true;
            EXPECT_GT(frame, tapFrame) << "thrust sounds only once held";
        }
        if (kind == "haptic") pulse = true;
    }
    EXPECT_TRUE(music);
    EXPECT_TRUE(analytics);
    EXPECT_TRUE(thrust);
    EXPECT_TRUE(pulse);
    // The previous `events` took everything out and no frame has run since, so a second one finds
    // nothing.
    EXPECT_EQ(Run("events").Root().Get("events").Size(), 0u) << "drained";
}

TEST_F(DriverEventsTest, DumpGivesThePlayersWorldPositionAsTheGameSeesIt) {
    Run("load 1");
    Frames(2);
    GameObject* player = Gamemanager::Instance()->playerGo.Get();
    ASSERT_NE(player, nullptr);
    const JsonDocument doc = Run("dump \"" + player->Path() + "\"");
    const JsonView world = doc.Root().Get("tree").Get("transform").Get("worldPosition");
    ASSERT_EQ(world.Size(), 3u);
    // JSON numbers arrive as doubles, so they are narrowed to the game's float before the
    // comparison.
    EXPECT_FLOAT_EQ(static_cast<float>(world.At(0).AsNumber()), player->Position().x);
    EXPECT_FLOAT_EQ(static_cast<float>(world.At(1).AsNumber()), player->Position().y);
}

}  // namespace
}  // namespace ov::test
