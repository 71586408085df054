// Small scene behaviours: the frame gap stepping through a row of sprites, the spline follower
// held outside an unpaused run, and the shape edge that turns red on a hit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Gamemanager.h"
#include "core/LevelController.h"
#include "core/PlayerController.h"
#include "platform/CoreFixture.h"
#include "anim/SplineFollower.h"
#include "physics/BoxCollider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "render/SpriteRenderer.h"
#include "render/SpriteShape.h"
#include "presentation/AnimationFrame.h"
#include "presentation/SplineFollowControl.h"
#include "presentation/SpriteShapeEdge.h"

namespace ov::test {
namespace {

// Three small groups of tests each build a tiny scene, advance it with Frames(count, seconds per
// frame) and read the components' public fields to see what happened. Elapsed time comes only from
// those frame counts, so a changed step length or an extra frame shifts the expected results. The
// first frame after building is spent on start-up work and is counted apart from the timed ones.
// This start colour differs from white in every channel, so a sprite that received it can be told
// from one that was left alone.
const Color kStart{0.1f, 0.2f, 0.3f, 0.9f};

class AnimationFrameTest : public CoreFixture {
protected:
    AnimationFrame* Make(int sprites, float speed = 1) {
        // The row is filled while still detached, so speed and the sprite list are in place before
        // Attach puts it into the running scene.
        auto tree = scene().CreateDetached("Dots");
        for (int i = 0; i < sprites; ++i) {
            GameObject* dot = tree->scene().CreateObject("Dot", nullptr);
            // The dots are roots of their own; only the list ties them to the row.
            auto* sr = dot->AddComponent<SpriteRenderer>();
            // Only the first sprite has the start colour; the others begin white, so finding
            // kStart on them later proves it was copied from the first.
            sr->color = i == 0 ? kStart : Color{1, 1, 1, 1};
            dots.push_back(sr);
        }
        auto* frame = tree->AddComponent<AnimationFrame>();
        frame->speed = speed;
        // The list is built from all of dots, which is never cleared, so call Make once per test
        // or the new row would include the earlier sprites too.
        for (auto* sr : dots) frame->spriteRendererList.emplace_back(sr);
        row = scene().Attach(std::move(tree));
        return frame;
    }
    /// Alpha of each sprite, 0 for the gap.
    std::vector<float> Alphas() const {
        std::vector<float> a;
        for (auto* sr : dots) a.push_back(sr->color.a);
        return a;
    }
    std::vector<SpriteRenderer*> dots;
    GameObject* row = nullptr;
};

TEST_F(AnimationFrameTest, TheGapStepsAlongTheRowEveryFifthOfASecondAndWraps) {
    AnimationFrame* frame = Make(3);
    Frames(1, 0.01f);  // first update: start colour taken, timer registered
    EXPECT_EQ(frame->originColor, kStart);
    Frames(20, 0.01f);  // 0.2 s
    EXPECT_EQ(Alphas(), (std::vector<float>{0, kStart.a, kStart.a}));
    EXPECT_EQ(dots[1]->color, kStart);
    EXPECT_EQ(dots[0]->color.r, kStart.r);  // the gap keeps its own colour
    Frames(20, 0.01f);
    EXPECT_EQ(Alphas(), (std::vector<float>{kStart.a, 0, kStart.a}));
    Frames(20, 0.01f);
    EXPECT_EQ(Alphas(), (std::vector<float>{kStart.a, kStart.a, 0}));
    Frames(20, 0.01f);
    EXPECT_EQ(Alphas(), (std::vector<float>{0, kStart.a, kStart.a}));
    // The index names the next gap, not the current one: four steps put the gap on 0, 1, 2, 0 and
    // leave the index at 1.
    EXPECT_EQ(frame->index, 1);
}

TEST_F(AnimationFrameTest, AtSpeedTwoItStepsEveryTenthOfASecondOfGameTime) {
    AnimationFrame* frame = Make(3, 2);
    Frames(1, 0.01f);
    // Speed divides the interval: 0.2 s / 2 = 0.1 s, which is ten frames of 0.01 s.
    Frames(10, 0.01f);
    EXPECT_EQ(frame->index, 1);
    engine().time().timeScale = 0.5f;
    Frames(10, 0.01f);  // only 0.05 s of game time
    EXPECT_EQ(frame->index, 1);
    // These ten frames add the other 0.05 s of game time, completing the second 0.1 s interval.
    Frames(10, 0.01f);
    EXPECT_EQ(frame->index, 2);
}

TEST_F(AnimationFrameTest, AnEmptyListRegistersItsTimerAndEachStepDoesNothing) {
    AnimationFrame* frame = Make(0);
    Frames(1, 0.01f);
    EXPECT_TRUE(engine().timers().IsActive(frame->animationTimer));
    // Half a second is long enough for two steps at speed 1, yet the index must not advance when
    // there is no sprite to step to.
    Frames(50, 0.01f);
    EXPECT_EQ(frame->index, 0);
}

TEST_F(AnimationFrameTest, DestroyingItStopsTheSteps) {
    AnimationFrame* frame = Make(3);
    // One frame registers the timer and twenty more reach the first step, leaving the gap on the
    // first sprite.
    Frames(21, 0.01f);
    // The handle is copied out first because the component goes away with the row.
    const TimerHandle timer = frame->animationTimer;
    scene().Destroy(row);
    Frames(1, 0.01f);
    EXPECT_FALSE(engine().timers().IsActive(timer));
    Frames(40, 0.01f);
    // The sprites outlive the row because they are not its children, so they can still be read.
    // Two further steps in those 0.4 s would have put the gap on the last sprite.
    EXPECT_EQ(Alphas(), (std::vector<float>{0, kStart.a, kStart.a}));
}

class SplineFollowControlTest : public CoreFixture {
protected:
    // The manager's singleton outlives a single test, so it is reset here before a new one is
    // created and again after the engine is torn down.
    void SetUp() override {
        CoreFixture::SetUp();
        MonoSingleton<Gamemanager>::ResetForTests();
        gm = scene().CreateObject("Gamemanager")->AddComponent<Gamemanager>();
        auto tree = scene().CreateDetached("Saw");
        follower = tree->AddComponent<SplineFollower>();
        // The path is 10 units long at 1 unit per second, so the few seconds these tests run never
        // bring the follower to its end.
        follower->points = {{0, 0}, {10, 0}};
        follower->speed = 1;
        control = tree->AddComponent<SplineFollowControl>();
        saw = scene().Attach(std::move(tree));
        Log::TakeCaptured();
    }
    void TearDown() override {
        CoreFixture::TearDown();
        MonoSingleton<Gamemanager>::ResetForTests();
    }
    Gamemanager* gm = nullptr;
    SplineFollower* follower = nullptr;
    SplineFollowControl* control = nullptr;
    GameObject* saw = nullptr;
};

TEST_F(SplineFollowControlTest, TheFollowerMovesOnlyDuringAnUnpausedRun) {
    // Both must hold straight after Attach, before any frame has run: the control has found the
    // follower beside it and has switched it off.
    EXPECT_EQ(control->splineFollower.Get(), follower);
    EXPECT_FALSE(follower->follow);
    struct Case {
        bool gameStart, paused, moves;
    };
    // The cases share one follower and their order matters: the last follows the moving one, so it
    // also proves that the switch goes off again.
    for (Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true},
                   Case{false, true, false}}) {
        gm->gameStart = c.gameStart;
        gm->isGamePause = c.paused;
        Frames(1, 0.1f);  // the switch is set this frame
        const float x = saw->localPosition().x;
        Frames(5, 0.1f);
        EXPECT_EQ(follower->follow, c.moves);
        if (c.moves) {
            // Five frames of 0.1 s at speed 1 cover 0.5 units, measured from after the switching
            // frame.
            EXPECT_NEAR(saw->localPosition().x - x, 0.5f, 1e-4);
        } else {
            EXPECT_NEAR(saw->localPosition().x, x, 0.1001f);  // at most the frame before the switch
        }
    }
}

class SpriteShapeEdgeTest : public CoreFixture {
protected:
    EngineParts Parts() const override { return {EnginePart::Physics}; }
    void SetUp() override {
        CoreFixture::SetUp();
        GameObject* wall = scene().CreateObject("Wall");
        shape = wall->AddComponent<SpriteShape>();
        shape->points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        shape->color = {0.2f, 0.8f, 0.2f, 1};
        // The box spans -1 to 1 on both axes, matching the outline above. Its top is at y = 1, so
        // the ball, whose lower side starts at 4.75, has 3.75 units to fall.
        wall->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        edge = wall->AddComponent<SpriteShapeEdge>();
        ball = scene().CreateObject("Ball");
        ball->SetLocalPosition({0, 5, 0});
        ball->AddComponent<Rigidbody2D>();
        ball->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    }
    SpriteShape* shape = nullptr;
    SpriteShapeEdge* edge = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(SpriteShapeEdgeTest, AHitTurnsTheShapeRedForGood) {
    Frames(1, 0.02f);
    // One frame in, the ball is still well above the wall, so the untouched colour shows that red
    // comes from the hit and not from start-up.
    EXPECT_EQ(edge->SpriteSR.Get(), shape);
    EXPECT_EQ(shape->color, (Color{0.2f, 0.8f, 0.2f, 1}));
    Frames(100, 0.02f);  // the ball falls onto the wall
    EXPECT_EQ(shape->color, (Color{1, 0, 0, 1}));
    // Nothing resets it, and a second hit changes nothing further.
    ball->SetPosition({0, 3, 0});
    Frames(100, 0.02f);
    EXPECT_EQ(shape->color, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace ov::test
