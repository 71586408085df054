// What the player hears, read from the driver's event journal: the thrust sound starts once per
// press and runs until the release, a pause or a crash stops it; each checkpoint passed chimes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/Gamemanager.h"

namespace ov::test {
namespace {

class SoundsTest : public GameFixture {
protected:
    /// The sound events since the last call, as "name action".
    std::vector<std::string> Sounds() {
        const JsonDocument answer = Run("events");
        std::vector<std::string> out;
        const JsonView events = answer.Root().Get("events");
        for (size_t i = 0; i < events.Size(); ++i) {
            const JsonView e = events.At(i);
            if (e.Get("kind").AsString() == "sound")
                out.push_back(e.Get("name").AsString() + " " + e.Get("action").AsString());
        }
        return out;
    }
    static int Count(const std::vector<std::string>& sounds, const std::string& what) {
        int n = 0;
        for (const std::string& s : sounds) n += s == what;
        return n;
    }
};

TEST_F(SoundsTest, AHeldThrustStartsItsSoundOnceAndPauseOrACrashStopsIt) {
    Run("load 1");
    Frames(2);
    Click("UICanvas/UIStart/StartBtn");
    Sounds();  // drained
    Run("hold");
    Frames(12);  // short of the first pillar: one press, one sound for as long as it is held
    std::vector<std::string> heard = Sounds();
    EXPECT_EQ(Count(heard, "missile play"), 1);
    EXPECT_EQ(Count(heard, "missile stop"), 0);
    Run("key escape");  // pause while the thrust is still held
    ASSERT_TRUE(Exists("UICanvas/UILevelPause"));
    heard = Sounds();
    EXPECT_EQ(Count(heard, "missile stop"), 1) << "a paused run is silent";
    Run("key escape");  // resume, thrust still held: the sound starts again
    Frames(5);
    heard = Sounds();
    EXPECT_EQ(Count(heard, "missile play"), 1);
    // Keep thrusting into the ceiling or a wall until the run ends.
    for (int i = 0; i < 120 * 10 && Gamemanager::Instance()->gameStart; ++i) Frames(1);
    ASSERT_FALSE(Gamemanager::Instance()->gameStart) << "no crash";
    heard = Sounds();
    EXPECT_GE(Count(heard, "missile stop"), 1) << "the crash silences the thrust";
    EXPECT_EQ(Count(heard, "Dog Cries 4 play"), 1);
}

TEST_F(SoundsTest, EachCheckpointPassedChimesOnce) {
    int framesBeforeTap = 0;
    const std::vector<std::string> trace = TraceFromTap(1, &framesBeforeTap);
    Run("load 1");
    AlignWithTrace(framesBeforeTap);
    Sounds();
    for (const std::string& line : trace) Run(line);
    Frames(30);
    ASSERT_TRUE(Exists("UICanvas/UILevelFinish"));
    EXPECT_EQ(Count(Sounds(), "checkpoint play"), 2) << "level 1 has three sections: two checkpoints, then the door";
}

}  // namespace
}  // namespace ov::test
