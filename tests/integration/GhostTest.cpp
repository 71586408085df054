// The ghost of the best run: stored when level 1 is finished, replayed on the next run step for
// step exactly where the same flight goes, with a split at each checkpoint; off when switched off.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/Gamemanager.h"
#include "base/Log.h"
#include "core/GhostManager.h"
#include "render/SpriteRenderer.h"
#include "ui/Text.h"

namespace ov::test {
namespace {

// Flies level 1 with its recorded trace and checks the ghost that the finished run leaves behind.
// FlyLevelOne replays the trace and calls back as it goes, which lets a test record positions on
// one flight and compare them on the next. The second test starts further runs with ghosts
// switched off and then with unreadable ghost text, expecting no ghost object in either.
class GhostTest : public GameFixture {
protected:
    Gamemanager& gm() { return *Gamemanager::Instance(); }
    GhostManager& ghosts() { return *gm().GhostManagerComp.Get(); }

    /// Flies level 1 from its overlay to the door with the trace; AFTER runs after every frame.
    void FlyLevelOne(const std::function<void()>& after) {
        int framesBeforeTap = 0;
        const std::vector<std::string> trace = TraceFromTap(1, &framesBeforeTap);
        // Must come before the first trace line: the same inputs reproduce the flight only if the
        // fixed steps fall on the same frames as in the recording.
        AlignWithTrace(framesBeforeTap);
        for (const std::string& line : trace) {
            if (line.rfind("frames ", 0) != 0) {
                Run(line);
                after();
                continue;
            }
            // A `frames N` line is split into single frames so that the callback sees each one;
            // any other command runs whole and is followed by one callback.
            for (int i = std::stoi(line.substr(7)); i > 0; --i) {
                Frames(1);
                after();
            }
        }
        ASSERT_TRUE(Exists("UICanvas/UILevelFinish")) << "the trace missed the door";
    }
    // Stricter than ==, which would let 0.0 match -0.0.
    static bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

TEST_F(GhostTest, TheGhostOfAStoredBestRunReplaysItExactlyWithASplitAtEachCheckpoint) {
    Run("load 1");
    std::map<size_t, Vec3> first;  // steps of the run -> where the player stood after them
    FlyLevelOne([&] {
        if (gm().gameStart) first[ghosts().Recording().poses.size()] = gm().playerGo->Position();
    });
    ASSERT_FALSE(prefs().GetString("ORVANTIS_GHOST1", "").empty()) << "the first finish is the best run";
    EXPECT_EQ(ghosts().LoadGhost(1)->ticks, prefs().GetInt("ORVANTIS1", 0));

    Frames(80);
    Click("UICanvas/UILevelFinish/Panel/AgainBtn");
    Frames(2);
    int compared = 0, splits = 0;
    bool splitShown = false;
    FlyLevelOne([&] {
        if (!gm().gameStart) return;
        GameObject* ghost = ghosts().GhostObject();
        ASSERT_NE(ghost, nullptr);
        const auto pose = ghosts().PoseAtStep();
        ASSERT_TRUE(pose.has_value());
        const auto it = first.find(ghosts().Recording().poses.size());
        if (it != first.end()) {
            ++compared;
            EXPECT_TRUE(SameBits(pose->position.x, it->second.x) && SameBits(pose->position.y, it->second.y))
                << "step " << it->first;
            // The same flight: the player sits on its ghost.
            EXPECT_TRUE(SameBits(gm().playerGo->Position().x, pose->position.x));
        }
        const bool shown = Exists("UICanvas/UILevelMain/Split");
        if (shown && !splitShown) {
            ++splits;
            EXPECT_EQ(app().engine().scene().Find("UICanvas/UILevelMain/Split/Label")->GetComponent<Text>()->text,
                      "-0.00");
        }
        splitShown = shown;
    });
    EXPECT_GT(compared, 500);
    EXPECT_EQ(splits, 2) << "one split at each of level 1's two checkpoints";
    const SpriteRenderer* look = ghosts().GhostObject() ? ghosts().GhostObject()->GetComponent<SpriteRenderer>() : nullptr;
    ASSERT_NE(look, nullptr);
    EXPECT_LT(look->color.a, 0.5f) << "faint";
}

TEST_F(GhostTest, SwitchedOffThereIsNoGhostAndDamagedGhostTextIsIgnored) {
    Run("load 1");
    FlyLevelOne([] {});
    Frames(80);
    // Set before the level is started again, so the whole next run is flown with ghosts off.
    GhostManager::SetGhostsOn(false);
    Click("UICanvas/UILevelFinish/Panel/AgainBtn");
    Frames(2);
    Click("UICanvas/UIStart/StartBtn");
    Frames(10);
    EXPECT_EQ(ghosts().GhostObject(), nullptr);
    EXPECT_EQ(prefs().GetInt(GhostManager::kGhostsOffKey, 0), 1);

    GhostManager::SetGhostsOn(true);
    // Replaces the good ghost stored by the flight above. Ghosts are on again, so only the
    // unreadable text can keep the ghost away.
    prefs().SetString("ORVANTIS_GHOST1", "ghost1;12;;0000");
    Run("key escape");
    Run("key left");
    Run("key left");  // restart
    Run("key enter");
    Frames(2);
    Click("UICanvas/UIStart/StartBtn");
    Frames(10);
    // Shows that the run is really under way, since a missing ghost would mean nothing before the
    // start.
    EXPECT_TRUE(gm().gameStart);
    EXPECT_EQ(ghosts().GhostObject(), nullptr) << "a ghost that cannot be read is not shown";
}

TEST_F(GhostTest, ADamagedGhostIsSaidOnceAndAFinishedRunTakesItsPlace) {
    prefs().SetString("ORVANTIS_GHOST1", "ghost1;12;;0000");
    Log::TakeCaptured();
    Run("load 1");
    FlyLevelOne([] {});  // the ghost is read at the start of the run and again at its door
    const std::string log = Log::TakeCaptured();
    size_t lines = 0;
    for (size_t at = log.find("ghost of level 1 cannot be read"); at != std::string::npos;
         at = log.find("ghost of level 1 cannot be read", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    ASSERT_TRUE(ghosts().LoadGhost(1).has_value()) << "the finished run is the level's ghost now";
    EXPECT_EQ(ghosts().LoadGhost(1)->ticks, prefs().GetInt("ORVANTIS1", 0));
}

}  // namespace
}  // namespace ov::test
