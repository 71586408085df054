// Obstacles: a contact ends the run once, a shield absorbs one with a heavy pulse and is gone a
// second later, each obstacle keeps its own window, resting on past the window ends the run,
// and nothing ends a run that is not in progress.
#include <gtest/gtest.h>

#include <string>

#include "GameplayFixture.h"
#include "core/Obstacle.h"
#include "core/ObstacleAnimControl.h"
#include "anim/Animator.h"
#include "physics/BoxCollider2D.h"

namespace ov::test {
namespace {

class ObstacleTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        player = SpawnPlayer({0, 0});
        ASSERT_NE(player, nullptr);
        Step();
        StartRun(*player);
        // Physics on, thrust logic off: the tests move the flyer by hand.
        gm->isGamePause = true;
        a = MakeObstacle("A", {0, 10});
        b = MakeObstacle("B", {0, 20});
    }
    /// A static box of 1 x 1 at POS with an Obstacle.
    Obstacle* MakeObstacle(const std::string& name, Vec2 pos) {
        GameObject* o = scene().CreateObject(name);
        o->SetLocalPosition({pos.x, pos.y, 0});
        o->AddComponent<BoxCollider2D>();
        return o->AddComponent<Obstacle>();
    }
    /// Places the flyer overlapping the left edge of OBSTACLE (rests there with no gravity).
    void Touch(Obstacle* obstacle) {
        const Vec3 p = obstacle->gameObject().Position();
        player->rid->SetVelocity({0, 0});
        player->gameObject().SetPosition({p.x - 0.79f, p.y, 0});
        Step();
    }
    /// Takes the flyer well away from every obstacle.
    void Away() {
        player->rid->SetVelocity({0, 0});
        player->gameObject().SetPosition({-50, 0, 0});
        Step();
    }
    void GiveShield() {
        buff->AddDefenseBuffInstance();
        Step();
        ASSERT_TRUE(buff->isDefense);
        ASSERT_TRUE(buff->defenseBuffGo);
    }
    int Deaths() const { return player->DeadFeedbacks->PlayCount(); }
    int HeavyPulses() const {
        int n = 0;
        for (const auto& r : haptics->Played()) n += !r.transient && r.pattern == HapticPattern::HeavyImpact;
        return n;
    }
    double Now() { return engine().time().time; }
    /// Frames of one step until the game clock has passed T.
    void RunUntil(double t) {
        while (Now() < t) Step();
    }

    PlayerController* player = nullptr;
    Obstacle* a = nullptr;
    Obstacle* b = nullptr;
};

TEST_F(ObstacleTest, WithoutAShieldTheFirstContactEndsTheRunExactlyOnce) {
    Touch(a);
    EXPECT_TRUE(a->isGameOver);
    EXPECT_FALSE(gm->gameStart);
    EXPECT_EQ(Deaths(), 1);
    Step(20);  // resting against it
    Away();
    Touch(a);
    EXPECT_EQ(Deaths(), 1);
}

TEST_F(ObstacleTest, AShieldAbsorbsTheContactWithAHeavyPulseAndGoesOneSecondLater) {
    GiveShield();
    Animator* shieldAnim = buff->animator.Get();
    ASSERT_NE(shieldAnim, nullptr);
    Touch(a);
    const double hit = Now();
    EXPECT_TRUE(a->isDefensingBuff);
    EXPECT_FALSE(a->isGameOver);
    EXPECT_TRUE(gm->gameStart);
    EXPECT_EQ(HeavyPulses(), 1);
    Step();
    EXPECT_TRUE(shieldAnim->GetBool("Destroy"));
    EXPECT_EQ(shieldAnim->state, "Destroy");
    // Further contacts with the same obstacle inside the window only pulse.
    Away();
    Touch(a);
    EXPECT_EQ(HeavyPulses(), 2);
    EXPECT_TRUE(gm->gameStart);
    Away();
    RunUntil(hit + 0.95);
    EXPECT_TRUE(buff->isDefense);
    EXPECT_TRUE(a->isDefensingBuff);
    RunUntil(hit + 1.05);
    EXPECT_FALSE(a->isDefensingBuff);
    EXPECT_FALSE(buff->isDefense);
    EXPECT_FALSE(buff->defenseBuffGo);
    EXPECT_EQ(Deaths(), 0);
    // The shield is gone: the next contact ends the run.
    Touch(a);
    EXPECT_TRUE(a->isGameOver);
    EXPECT_EQ(Deaths(), 1);
}

TEST_F(ObstacleTest, TwoObstaclesHalfASecondApartAreBothAbsorbedAndKeepTheirOwnWindows) {
    GiveShield();
    Touch(a);
    const double hitA = Now();
    Away();
    RunUntil(hitA + 0.5);
    Touch(b);
    const double hitB = Now();
    EXPECT_TRUE(b->isDefensingBuff);
    EXPECT_EQ(HeavyPulses(), 2);
    Away();
    RunUntil(hitA + 1.05);
    EXPECT_FALSE(a->isDefensingBuff);
    EXPECT_FALSE(buff->isDefense);  // removed when A's window ended
    EXPECT_TRUE(b->isDefensingBuff);
    Touch(b);  // B is still harmless
    EXPECT_TRUE(gm->gameStart);
    Away();
    RunUntil(hitB + 1.05);
    EXPECT_FALSE(b->isDefensingBuff);
    EXPECT_EQ(Deaths(), 0);
}

TEST_F(ObstacleTest, RestingAgainstAnObstacleBeyondItsWindowEndsTheRun) {
    GiveShield();
    Touch(a);
    const double hit = Now();
    RunUntil(hit + 0.9);
    EXPECT_TRUE(gm->gameStart);
    RunUntil(hit + 1.1);
    EXPECT_TRUE(a->isGameOver);
    EXPECT_FALSE(gm->gameStart);
    EXPECT_EQ(Deaths(), 1);
}

TEST_F(ObstacleTest, AContactWhileNoRunIsInProgressNeverEndsIt) {
    gm->gameStart = false;
    Touch(a);
    Step(10);
    EXPECT_FALSE(a->isGameOver);
    EXPECT_EQ(Deaths(), 0);
}

TEST_F(ObstacleTest, TheShieldAbsorbsEvenWhenNoRunIsInProgress) {
    GiveShield();
    gm->gameStart = false;
    Touch(a);
    EXPECT_TRUE(a->isDefensingBuff);
    EXPECT_EQ(HeavyPulses(), 1);
}

TEST_F(ObstacleTest, AnythingNotTaggedPlayerIsIgnored) {
    player->gameObject().tag = "Untagged";
    Touch(a);
    Step(5);
    EXPECT_FALSE(a->isGameOver);
    EXPECT_TRUE(gm->gameStart);
    GiveShield();
    Touch(b);
    EXPECT_FALSE(b->isDefensingBuff);
    EXPECT_TRUE(buff->isDefense);
}

TEST_F(ObstacleTest, ARebuiltLevelKeepsTheNewShieldWhenTheOldWindowWouldHaveEnded) {
    GiveShield();
    Touch(a);
    const double hit = Now();
    Away();
    // The level goes (with its obstacle) inside the window, and a new shield goes up.
    scene().Destroy(&a->gameObject());
    Step();
    buff->AddDefenseBuffInstance();
    RunUntil(hit + 1.5);
    EXPECT_TRUE(buff->isDefense);
    EXPECT_TRUE(buff->defenseBuffGo);
}

TEST_F(ObstacleTest, ObstacleAnimationsRunOnlyDuringAnUnpausedRun) {
    GameObject* o = scene().CreateObject("Spinner");
    auto* anim = o->AddComponent<Animator>();
    anim->states.push_back(AnimatorState{"Spin", AnimationClip{4, true, {}}});
    auto* control = o->AddComponent<ObstacleAnimControl>();
    EXPECT_EQ(control->animator.Get(), anim);
    EXPECT_FLOAT_EQ(anim->speed, 0);
    struct Case {
        bool gameStart, paused;
        float speed;
    };
    for (Case c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}, Case{false, true, 0}}) {
        gm->gameStart = c.gameStart;
        gm->isGamePause = c.paused;
        Step();
        EXPECT_FLOAT_EQ(anim->speed, c.speed) << c.gameStart << c.paused;
    }
    // It resumes from where it stopped.
    gm->gameStart = true;
    gm->isGamePause = false;
    Step(2);
    const float t = anim->stateTime;
    gm->isGamePause = true;
    Step(10);
    EXPECT_NEAR(anim->stateTime, t, 0.021f);
}

}  // namespace
}  // namespace ov::test
