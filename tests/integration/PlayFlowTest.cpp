// The play flow end to end, headless on the real game: load a level, fly it through every
// checkpoint to the door, crash and retry, use a banked shield, pause and resume, go home.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"
#include "core/BuffManager.h"
#include "core/CheckPoint.h"
#include "core/Gamemanager.h"
#include "core/LevelController.h"
#include "core/Obstacle.h"
#include "core/PlayerController.h"
#include "input/Input.h"
#include "physics/Rigidbody2D.h"
#include "render/Camera.h"
#include "ui/Slider.h"
#include "ui/UISystem.h"
#include "screens/UILevelMain.h"
#include "screens/UIManager.h"

namespace ov::test {
namespace {


// Plays the real game headless by sending driver commands, clicks and counted frames, then reads
// the outcome from the scene, the managers and the stored prefs. Most tests load a level, start
// it, steer or drop the player, and let frames pass before checking, because screens and physics
// need frames to catch up. The helpers look up the manager, player and body afresh on each call,
// so they follow a reload that replaces those objects. They dereference without a check, so a
// level must be up before the player or its body is asked for.
class PlayFlowTest : public GameFixture {
protected:
    Gamemanager& gm() { return *Gamemanager::Instance(); }
    PlayerController& player() { return *gm().playerController.Get(); }
    Rigidbody2D& body() { return *player().rid.Get(); }
    UILevelMain* hud() { return gm().UIManagerComp->GetUILevelMainComp(); }
    Vec3 PlayerPos() { return gm().playerGo->Position(); }

    // An ASSERT that fails in this helper returns from the helper only, so the calling test still
    // runs on after it.
    void LoadAndStart(int level) {
        Run("load " + std::to_string(level));
        Frames(2);
        ASSERT_TRUE(Exists("UICanvas/UIStart"));
        Click("UICanvas/UIStart/StartBtn");
        ASSERT_TRUE(gm().gameStart);
    }

    // Returns the first checkpoint with this section number, or null when the level has none;
    // callers assert on the result before using it.
    CheckPoint* CheckPointOf(int sectionId) {
        std::vector<CheckPoint*> all;
        gm().levelGo->GetComponentsInChildren<CheckPoint>(all, true);
        for (CheckPoint* c : all)
            if (c->sectionId == sectionId) return c;
        return nullptr;
    }

    /// Presses a UI element, runs the frame, and releases it in the next, like a finger would.
    void PressThenRelease(const std::string& path, const std::function<void()>& betweenFrames) {
        // A non-empty answer counts as a hit, and centre then holds the screen point used for both
        // the press and the release.
        Vec2 centre;
        ASSERT_FALSE(Engine::Get().Find<UISystem>()->ClickPath(path, &centre).empty()) << path;
        Engine::Get().Find<Input>()->InjectPointerDown(centre);
        Frames(1);
        // Runs after the frame that saw the press and before the release is injected, so a caller
        // can sample state at that exact point.
        betweenFrames();
        Engine::Get().Find<Input>()->InjectPointerUp(centre);
        Frames(1);
    }

};

TEST_F(PlayFlowTest, LevelOneFlownThroughEveryCheckpointStoresTheRecordAndOpensLevelTwo) {
    int framesBeforeTap = 0;
    const auto trace = TraceFromTap(1, &framesBeforeTap);
    ASSERT_FALSE(trace.empty());
    Run("load 1");
    AlignWithTrace(framesBeforeTap);
    int crossed = 0;
    for (const std::string& line : trace) {
        // Only "frames N" lines are split up, so that each frame can be watched; every other trace
        // line goes to the driver unchanged.
        if (line.rfind("frames ", 0) != 0) {
            Run(line);
            continue;
        }
        // The prefix "frames " is seven characters long, so "frames 12" gives 12.
        const int n = std::stoi(line.substr(7));
        for (int i = 0; i < n; ++i) {
            // Section, camera and player position are taken before the frame runs, so a change of
            // section can be pinned to this one frame and measured against them.
            LevelController* level = gm().levelController.Get();
            const int section = level ? level->curSectionId : 0;
            const Vec3 camera = gm().cameraRoot->localPosition();
            const float x = gm().playerGo ? PlayerPos().x : 0;
            Frames(1);
            if (!level || level->curSectionId == section) continue;
            // A checkpoint was crossed in this frame.
            ++crossed;
            // The section number from before the frame is the right key: the checkpoint just
            // crossed belongs to the section being left.
            CheckPoint* cp = CheckPointOf(section);
            ASSERT_NE(cp, nullptr);
            const Vec3 moved = gm().cameraRoot->localPosition() - camera;
            EXPECT_NEAR(moved.x, cp->addCameraPos.x, 1e-4);
            EXPECT_NEAR(moved.y, cp->addCameraPos.y, 1e-4);
            // The jump through the black hole is a physics move: it lands within the next steps.
            Frames(6);
            // The six extra frames are charged to this trace line so later input stays on time. A
            // crossing at i = 4 has run 5 + 6 = 11 frames, and the loop goes on at i = 11. This
            // needs at least six frames left in the line.
            i += 6;
            EXPECT_GT(PlayerPos().x - x, 2.4f) << "after section " << section;
            // The bar shows the share of sections passed, with a wide margin: after section 2 of 8
            // the target is 0.25 and 0 to 0.5 is accepted.
            EXPECT_NEAR(hud()->slider->value, float(section) / level->totalSections, 0.25f);
        }
    }
    Frames(30);
    LevelController* level = gm().levelController.Get();
    ASSERT_NE(level, nullptr);
    // Reaching the door leaves the section number at the last one, so a level of N sections counts
    // N - 1 crossings.
    EXPECT_EQ(crossed, level->totalSections - 1);
    EXPECT_TRUE(Exists("UICanvas/UILevelFinish"));
    EXPECT_FALSE(gm().gameStart);
    EXPECT_NEAR(hud()->slider->value, 1.0f, 1e-4);
    // A run without a shield writes the normal record and leaves the easy one at zero; the shield
    // test below expects the reverse.
    EXPECT_GT(prefs().GetInt("ORVANTIS1", 0), 0);
    EXPECT_EQ(prefs().GetInt("ORVANTIS_EASY1", 0), 0);
    EXPECT_EQ(prefs().GetInt("ORVANTIS_OPEN_LEVEL", 0), 2);
    // The player walks into the door.
    Frames(150);
    const Vec3 door = level->door->Position();
    EXPECT_NEAR(PlayerPos().x, door.x, 1e-3);
    EXPECT_NEAR(PlayerPos().y, door.y, 1e-3);
}

TEST_F(PlayFlowTest, LoadWhileALevelIsUpIsRefusedAndTheSceneKeepsOneLevelAndOnePlayer) {
    LoadAndStart(2);
    Frames(20);
    const Handle<GameObject> level = gm().levelGo, playerObject = gm().playerGo;
    // Try hands back the refusal itself, so its ok flag and error text can be checked.
    const JsonDocument answer = Try("load 3");
    EXPECT_FALSE(answer.Root().Get("ok").AsBool());
    EXPECT_EQ(answer.Root().Get("error").AsString(), "level 2 is up; load works from the menus (go home first)");
    Frames(2);
    EXPECT_EQ(gm().levelGo, level);
    EXPECT_EQ(gm().playerGo, playerObject);
    EXPECT_TRUE(gm().gameStart) << "the run goes on";
    // The handles above only show that the manager still points at the same objects. Counting
    // through the whole scene would also catch a second level or player that nothing points at.
    std::vector<LevelController*> levels;
    std::vector<PlayerController*> players;
    for (const auto& root : engine().scene().Roots()) {
        if (root->IsDestroying()) continue;
        root->GetComponentsInChildren<LevelController>(levels, true);
        root->GetComponentsInChildren<PlayerController>(players, true);
    }
    EXPECT_EQ(levels.size(), 1u);
    EXPECT_EQ(players.size(), 1u);
}

TEST_F(PlayFlowTest, ACrashShowsTheGameOverScreenAndRetryRebuildsTheLevel) {
    LoadAndStart(1);
    // Kept as a handle because it turns false once the object is destroyed, which is checked after
    // the retry.
    Handle<GameObject> firstLevel = gm().levelGo;
    Run("release");
    // With no thrust the player falls; the limit is 1440 frames, twelve seconds at 120 frames a
    // second.
    ASSERT_TRUE(WaitFor([&] { return Exists("UICanvas/UIGameOver"); }, 120 * 12)) << "no obstacle ended the fall";
    EXPECT_FALSE(gm().gameStart);
    Frames(84);  // the beat in which the crash is seen, and the panel's fade-in
    Click("UICanvas/UIGameOver/Panel/RetryBtn");
    Frames(2);
    EXPECT_FALSE(Exists("UICanvas/UIGameOver"));
    EXPECT_TRUE(Exists("UICanvas/UIStart"));
    EXPECT_FALSE(firstLevel) << "the old level is destroyed";
    ASSERT_TRUE(gm().levelGo);
    EXPECT_EQ(gm().levelController->curSectionId, 1);
    EXPECT_EQ(gm().cameraRoot->localPosition(), (Vec3{0, 0.54f, -10}));
    // The rebuilt player is held still until the start button is clicked, so the body must not be
    // dynamic yet.
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Static);
    EXPECT_EQ(hud()->GetTimerCount(), 0);
}

TEST_F(PlayFlowTest, ABankedShieldAbsorbsOneHitAndTheRunCountsForTheEasyRecord) {
    Run("load 1");
    Frames(2);
    gm().BuffManagerComp->AddDefenseBuffCount(3);
    // The shield is banked first and the level rebuilt after it, so that the new player is created
    // with a shield to show.
    gm().ReLoadLevel();
    Frames(2);
    BuffManager& buff = *gm().BuffManagerComp.Get();
    EXPECT_TRUE(buff.isDefense) << "the new player shows the shield";
    Click("UICanvas/UIStart/StartBtn");
    EXPECT_TRUE(buff.UsingDefenseBuff);
    // Starting the run spends one shield: three banked leaves two.
    EXPECT_EQ(buff.GetDefenseCount(), 2);

    Run("release");
    auto absorbing = [&] {
        std::vector<Obstacle*> obstacles;
        gm().levelGo->GetComponentsInChildren<Obstacle>(obstacles);
        for (Obstacle* o : obstacles)
            if (o->isDefensingBuff) return true;
        return false;
    };
    // Waiting for either outcome ends the wait as soon as the shield fails, and the next line then
    // reports it.
    ASSERT_TRUE(WaitFor([&] { return absorbing() || Exists("UICanvas/UIGameOver"); }, 120 * 12));
    EXPECT_FALSE(Exists("UICanvas/UIGameOver")) << "the shield took the hit";
    EXPECT_TRUE(gm().gameStart);
    EXPECT_TRUE(buff.isDefense) << "the shield goes a second after the hit";

    // Carry the player through the checkpoints in order to the door.
    LevelController& level = *gm().levelController.Get();
    for (int section = 1; section <= level.totalSections; ++section) {
        CheckPoint* cp = CheckPointOf(section);
        ASSERT_NE(cp, nullptr) << section;
        // The speed gained in the fall is cleared before each move so it does not carry the player
        // away from the checkpoint. The twelve frames after the move give the physics time to
        // register the crossing.
        body().SetVelocity({0, 0});
        body().MovePosition(cp->gameObject().Position().xy());
        Frames(12);
        // With four sections, crossing 1 leads to section 2, while crossing 4 stays at 4 and ends
        // the run instead.
        EXPECT_EQ(level.curSectionId, std::min(section + 1, level.totalSections)) << "crossing " << section;
        EXPECT_EQ(gm().gameStart, section < level.totalSections) << "crossing " << section;
    }
    Frames(10);
    EXPECT_FALSE(Exists("UICanvas/UIGameOver"));
    EXPECT_TRUE(Exists("UICanvas/UILevelFinish"));
    EXPECT_GT(prefs().GetInt("ORVANTIS_EASY1", 0), 0);
    EXPECT_EQ(prefs().GetInt("ORVANTIS1", 0), 0);
}

TEST_F(PlayFlowTest, OnlyATouchPlaysTheRippleWhereItIsNotAKeyOrTheControllersThrust) {
    struct Case {
        const char* name;
        const char* press;  // thrust held from the level's start on
        bool ripple;
    } cases[] = {
        {"space or A (driver hold)", "hold", false},
        {"a touch", "hold 900 200", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This point is far from the touch at 900 200, so a ripple drawn at the old pointer
        // position would fail the position check.
        Run("pointer 200 600");  // where the mouse last was
        Run("load 1");
        Frames(2);
        Run("key enter");  // started without a touch
        ASSERT_TRUE(gm().gameStart);
        GameObject* ripples = engine().scene().Find("Effects/ClickRoot");
        ASSERT_NE(ripples, nullptr);
        Run(c.press);
        Frames(6);
        EXPECT_EQ(ripples->ChildCount() > 0, c.ripple);
        if (c.ripple) {
            const Vec3 at = ripples->Child(0)->Position();
            const Vec3 touch = Camera::Main()->ScreenToWorld({900, 200});
            EXPECT_NEAR(at.x, touch.x, 0.01);
            EXPECT_NEAR(at.y, touch.y, 0.01);
        }
        // Each case must end at the home screen, because load is refused while a level is up.
        Run("release");
        Run("click UICanvas/UILevelMain/PauseBtn");
        Click("UICanvas/UILevelPause/Panel/HomeBtn");
        Run("seconds 1.2");  // the ripples of those clicks are gone
    }
}

TEST_F(PlayFlowTest, PauseAndResumeKeepTheExactVelocityAndTheTimer) {
    LoadAndStart(1);
    Run("hold");
    Frames(30);
    Vec2 before{};
    // The velocity is read between press and release, as close to the pause as possible, since the
    // stored value must match it exactly.
    PressThenRelease("UICanvas/UILevelMain/PauseBtn", [&] { before = body().velocity(); });
    EXPECT_TRUE(gm().isGamePause);
    EXPECT_TRUE(Exists("UICanvas/UILevelPause"));
    EXPECT_EQ(player().pauseVelocity, before);
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Static);
    const int count = hud()->GetTimerCount();
    const Vec3 where = PlayerPos();
    // One second at 120 frames a second, long enough for a running timer or a moving body to show.
    Frames(120);
    EXPECT_EQ(hud()->GetTimerCount(), count);
    EXPECT_EQ(PlayerPos(), where);
    Run("release");
    PressThenRelease("UICanvas/UILevelPause/Panel/ResumeBtn", [] {});
    EXPECT_FALSE(gm().isGamePause);
    EXPECT_FALSE(Exists("UICanvas/UILevelPause"));
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Dynamic);
    Frames(12);
    EXPECT_GT(hud()->GetTimerCount(), count);
}

TEST_F(PlayFlowTest, HomeFromThePauseScreenTearsTheLevelDown) {
    LoadAndStart(1);
    Frames(20);
    Click("UICanvas/UILevelMain/PauseBtn");
    Click("UICanvas/UILevelPause/Panel/HomeBtn");
    Frames(2);
    EXPECT_TRUE(Exists("UICanvas/UIMain"));
    EXPECT_FALSE(Exists("UICanvas/UILevelMain"));
    EXPECT_FALSE(Exists("UICanvas/UILevelPause"));
    EXPECT_FALSE(gm().levelGo);
    EXPECT_FALSE(gm().playerGo);
    EXPECT_FALSE(gm().gameStart);
    EXPECT_TRUE(gm().isGamePause) << "the next start clears it";
}

TEST_F(PlayFlowTest, AMissingLevelLeavesThePlayerOnTheHomeScreen) {
    // Every level ships, so the missing one is taken out of a copy of the assets.
    TempDir assets;
    std::filesystem::copy(ORVANTIS_SOURCE_ASSETS, assets.path(), std::filesystem::copy_options::recursive);
    // remove returns false when there was no such file, so the test cannot pass merely because the
    // level file has moved or been renamed.
    ASSERT_TRUE(std::filesystem::remove(assets.path() / "Prefabs" / "Level" / "Level7.json"));
    // The fixture has to be pointed at the copy before the relaunch, so that the new run looks for
    // level 7 there.
    assetsDir_ = assets.path();
    Launch();
    Run("load 7");
    Frames(2);
    EXPECT_TRUE(Exists("UICanvas/UIMain"));
    EXPECT_FALSE(Exists("UICanvas/UILevelMain"));
    EXPECT_FALSE(gm().levelGo);
    EXPECT_FALSE(gm().gameStart);
    Close();  // before the copy of the assets goes
}

}  // namespace
}  // namespace ov::test
