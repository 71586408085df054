// The flyer: thrust and drift numbers at the fixed step, the thrust sound once per press, pause
// and resume, the death reaction, the black hole jump and the walk into the door.
#include <gtest/gtest.h>

#include <string>

#include "GameplayFixture.h"
#include "core/GameDefine.h"
#include "anim/Animator.h"
#include "audio/AudioManager.h"
#include "physics/PolygonCollider2D.h"
#include "render/SpriteRenderer.h"

namespace ov::test {
namespace {

// Drives one spawned flyer through its states: hanging before the run, thrusting and drifting,
// paused, dead, jumping and walking into a door. The fixture spawns it, steps once so its
// references are filled, and keeps its body and two flame sprites at hand. Tests that need
// movement call StartRun first, then inject input and advance by fixed steps or by frames. Several
// tests set the game manager's flags by hand next to the player call, because they call the player
// directly.
class PlayerControllerTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        player = SpawnPlayer({0, 0});
        ASSERT_NE(player, nullptr);
        Step();  // creation and first update
        body = player->rid.Get();
        ASSERT_NE(body, nullptr);
        fireL = player->fireL.Get();
        fireR = player->fireR.Get();
    }
    PlayerController* player = nullptr;
    Rigidbody2D* body = nullptr;
    SpriteRenderer* fireL = nullptr;
    SpriteRenderer* fireR = nullptr;
};

TEST_F(PlayerControllerTest, HangsStillOnAStaticBodyWithItsOwnBouncyFrictionlessMaterial) {
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Static);
    auto* poly = player->gameObject().GetComponent<PolygonCollider2D>();
    ASSERT_TRUE(poly->SharedMaterial());
    EXPECT_FLOAT_EQ(poly->SharedMaterial()->bounciness, 0.2f);
    EXPECT_FLOAT_EQ(poly->SharedMaterial()->friction, 0.0f);
    // Nothing moves it before the run starts, held input or not.
    input->InjectHold(true);
    // Ten steps with the input held would show any thrust that leaked through before the run.
    Step(10);
    EXPECT_EQ(player->gameObject().Position(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(player->isPressed);
}

// The template's 0.9 and 0.7 differ from both expected values, so the test passes only if spawning
// overwrites them.
TEST_F(PlayerControllerTest, TheMaterialNamedInTheTemplateIsTunedBeforeTheWorldUsesIt) {
    WriteTemplate("Physics/Flyer", R"({"bounciness": 0.9, "friction": 0.7})");
    std::string text = kPlayerTemplate;
    const std::string from = R"("type": "PolygonCollider2D", )";
    // The replaced text must occur in the player template exactly as written; if it is missing,
    // find returns npos and replace throws. The edited template has to be stored before the spawn
    // that reads it.
    text.replace(text.find(from), from.size(), from + R"("material": "Physics/Flyer", )");
    WriteTemplate("Prefabs/Player", text);
    PlayerController* tuned = SpawnPlayer({0, 8});
    ASSERT_NE(tuned, nullptr);
    Step(2);
    auto* poly = tuned->gameObject().GetComponent<PolygonCollider2D>();
    ASSERT_TRUE(poly->SharedMaterial());
    EXPECT_FLOAT_EQ(poly->SharedMaterial()->bounciness, 0.2f);
    EXPECT_FLOAT_EQ(poly->SharedMaterial()->friction, 0.0f);
}

// One step of movement: the velocity set before it and the velocity expected after it. The text
// goes into the failure messages.
struct MoveCase {
    const char* what;
    bool held;
    Vec2 before;
    Vec2 after;
};

class PlayerMovementTest : public PlayerControllerTest, public ::testing::WithParamInterface<MoveCase> {};

// The velocity is set after the run has started, so the single step works on exactly the given
// value. curSpeedH must mirror the body in every case, while curSpeedV is compared only under
// thrust.
TEST_P(PlayerMovementTest, OneFixedStepChangesTheVelocityByTheTuning) {
    const MoveCase& c = GetParam();
    StartRun(*player);
    input->InjectHold(c.held);
    body->SetVelocity(c.before);
    Step();
    const Vec2 v = body->velocity();
    EXPECT_NEAR(v.x, c.after.x, 1e-5) << c.what;
    EXPECT_NEAR(v.y, c.after.y, 1e-5) << c.what;
    EXPECT_NEAR(player->curSpeedH, c.after.x, 1e-5) << c.what;
    if (c.held) {
        EXPECT_NEAR(player->curSpeedV, c.after.y, 1e-5) << c.what;
    }
}

// A step is 0.02 s, so 10 units/s2 adds 0.2 and the tenfold pull adds 2, taking -12 to -10. The
// boost needs a speed beyond -10, so -10 itself only reaches -9.8. A release takes off 0.2 and
// then applies a floor of 1: 3 becomes 2.8, 1.1 would become 0.9 and is held at 1, and -4 is
// lifted straight to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerMovementTest,
    ::testing::Values(MoveCase{"thrust adds 10 units/s2 up and right", true, {2, 0}, {2.2f, 0.2f}},
                      MoveCase{"thrust against a fast leftward speed pulls ten times as hard", true, {-12, 0},
                               {-10, 0.2f}},
                      MoveCase{"thrust at exactly -10 is not boosted", true, {-10, 0}, {-9.8f, 0.2f}},
                      MoveCase{"a release slows the rightward speed", false, {3, 1}, {2.8f, 1}},
                      MoveCase{"a release never goes below the floor speed", false, {1.1f, 0}, {1, 0}},
                      MoveCase{"a release while moving left turns right at once", false, {-4, 0}, {1, 0}}));

// Only the alpha changes between the two states; red, green and blue must survive so that the
// flame comes back in its own colour.
TEST_F(PlayerControllerTest, FlamesLightWhileHeldAndVanishWhenReleasedKeepingTheirColour) {
    StartRun(*player);
    input->InjectHold(true);
    Step();
    EXPECT_EQ(fireL->color, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(fireR->color, (Color{1, 0.5f, 0, 1}));
    input->InjectHold(false);
    Step();
    EXPECT_EQ(fireL->color, (Color{1, 0.5f, 0, 0}));
    EXPECT_EQ(fireR->color, (Color{1, 0.5f, 0, 0}));
}

TEST_F(PlayerControllerTest, TheThrustSoundStartsOncePerPress) {
    // An audio manager without that sound group names every attempt to play it in the log,
    // which counts the plays exactly.
    engine().AddSubsystem(std::make_unique<AudioManager>(assetsDir(), engine().prefs()));
    // Throws away what was logged so far, so the first count covers only this test's thrust.
    Log::TakeCaptured();
    // Taking the log also empties it, so each call counts the plays since the previous call.
    auto plays = [] {
        const std::string log = Log::TakeCaptured();
        int n = 0;
        for (size_t at = log.find("no sound group \"missile\""); at != std::string::npos;
             at = log.find("no sound group \"missile\"", at + 1))
            ++n;
        return n;
    };
    StartRun(*player);
    input->InjectHold(true);
    // Thirty held steps still count as one press; only a release followed by a new hold plays the
    // sound again.
    Step(30);
    EXPECT_EQ(plays(), 1);
    EXPECT_TRUE(player->isPressed);
    input->InjectHold(false);
    Step(5);
    EXPECT_EQ(plays(), 0);
    EXPECT_FALSE(player->isPressed);
    input->InjectHold(true);
    Step(5);
    EXPECT_EQ(plays(), 1);
}

// The first held step gives one pulse and clears canVibration, which blocks the next one.
// Releasing sets canVibration and isFirst again, ready for the next press.
TEST_F(PlayerControllerTest, ThrustPulsesTheHapticsAndAReleaseRearmsThem) {
    StartRun(*player);
    input->InjectHold(true);
    Step();
    ASSERT_EQ(haptics->Played().size(), 1u);
    EXPECT_FALSE(vibration->canVibration);
    input->InjectHold(false);
    Step();
    EXPECT_TRUE(vibration->canVibration);
    EXPECT_TRUE(vibration->isFirst);
}

TEST_F(PlayerControllerTest, PauseAndResumeRestoreTheExactVelocity) {
    StartRun(*player);
    body->SetVelocity({3.3f, -1.7f});
    // The velocity has to be saved as the body turns static, because resuming reads it back from
    // pauseVelocity.
    player->SetGamePause(true);
    gm->isGamePause = true;
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Static);
    EXPECT_EQ(player->pauseVelocity, (Vec2{3.3f, -1.7f}));
    const Vec3 where = player->gameObject().Position();
    Step(20);
    EXPECT_EQ(player->gameObject().Position(), where);
    player->SetGamePause(false);
    gm->isGamePause = false;
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    // Compared before any further step, since the next one would already apply drift to the
    // restored velocity.
    EXPECT_EQ(body->velocity(), (Vec2{3.3f, -1.7f}));
}

TEST_F(PlayerControllerTest, GameOverReleasesTheBodyStopsTheAnimationAndPlaysTheDeath) {
    // Sets a constraint beforehand, so that finding None afterwards proves the death reaction
    // removed it.
    body->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    StartRun(*player);
    body->SetVelocity({4, 4});
    auto* feedbacks = player->DeadFeedbacks.Get();
    ASSERT_NE(feedbacks, nullptr);
    player->SetGameOverPlayerAction();
    gm->gameStart = false;
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(body->constraints(), RigidbodyConstraints2D::None);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FALSE(player->playerAnimator->Enabled());
    EXPECT_FALSE(fireL->gameObject().ActiveSelf());
    EXPECT_FALSE(fireR->gameObject().ActiveSelf());
    EXPECT_FALSE(player->gameObject().GetComponent<PolygonCollider2D>()->SharedMaterial());
    EXPECT_EQ(feedbacks->PlayCount(), 1);
    ASSERT_FALSE(haptics->Played().empty());
    EXPECT_EQ(haptics->Played().back().pattern, HapticPattern::Failure);
    // The animation stands still from now on.
    GameObject* spun = player->gameObject().FindChild("Body");
    // The angle is read after the death, and ten more steps must leave it unchanged; a disabled
    // animator that still turned the sprite would show here.
    const float angle = spun->localEulerAngles().z;
    Step(10);
    EXPECT_FLOAT_EQ(spun->localEulerAngles().z, angle);
}

TEST_F(PlayerControllerTest, ThroughTheBlackHoleIsTwoAndAHalfUnitsRightAtTheSameHeight) {
    // The body starts out static, so it is made dynamic without starting a run. No thrust or drift
    // then mixes into the result: 1 + 2.5 = 3.5, at height 2.
    player->SetRigidBodyState(RigidbodyType2D::Dynamic);
    player->gameObject().SetPosition({1, 2, 0});
    Step();
    player->ThroughBlackHole();
    // A physics move: nothing happens before the next step.
    EXPECT_NEAR(player->gameObject().Position().x, 1, 1e-6);
    Step();
    EXPECT_NEAR(player->gameObject().Position().x, 3.5f, 1e-5);
    EXPECT_NEAR(player->gameObject().Position().y, 2, 1e-5);
}

TEST_F(PlayerControllerTest, TheFinishWalkEndsOnTheDoorWithTheListedSpritesTransparent) {
    StartRun(*player);
    Step(3);
    GameObject* door = scene().CreateObject("Door");
    door->SetLocalPosition({5, 3, 0});
    player->SetRigidBodyState(RigidbodyType2D::Static);
    gm->gameStart = false;
    // An unusual alpha on the flame outside the list, so that both a fade to 0 and a reset to 1
    // would be noticed.
    fireR->color.a = 0.7f;
    player->FinishAnim(door);
    // Sixty frames of 1/120 s make half a second. The check only asks for a place between start
    // and door, so it does not fix the shape of the movement.
    Frames(60, 1.0f / 120);  // half way
    const Vec3 half = player->gameObject().Position();
    EXPECT_GT(half.x, 0.5f);
    EXPECT_LT(half.x, 5.0f);
    // Brings the total to 121 frames, just over one second; the extra frame keeps rounding in the
    // summed time from leaving the walk unfinished.
    Frames(61, 1.0f / 120);
    const Vec3 end = player->gameObject().Position();
    EXPECT_NEAR(end.x, 5, 1e-5);
    EXPECT_NEAR(end.y, 3, 1e-5);
    SpriteRenderer* sprite = player->gameObject().FindChild("Body")->GetComponent<SpriteRenderer>();
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
    EXPECT_FLOAT_EQ(sprite->color.r, 1);
    EXPECT_FLOAT_EQ(fireL->color.a, 0);
    // A sprite outside the list keeps its alpha.
    EXPECT_FLOAT_EQ(fireR->color.a, 0.7f);
    // And it stays on the door: physics does not pull the static body back.
    Step(10);
    EXPECT_NEAR(player->gameObject().Position().x, 5, 1e-5);
}

// The shield is banked before the spawn, and the new player then has to raise it under its own
// BuffRoot rather than the first player's.
TEST_F(PlayerControllerTest, ABankedShieldShowsOnTheNewPlayer) {
    buff->AddDefenseBuffCount(GameDefine::AddDefenseBuffCount);
    PlayerController* second = SpawnPlayer({0, 5});
    Step();
    EXPECT_TRUE(buff->isDefense);
    ASSERT_TRUE(buff->defenseBuffGo);
    EXPECT_EQ(buff->defenseBuffGo->Parent(), second->BuffRoot.Get());
    ASSERT_TRUE(buff->animator);
}

// The flag is set with nothing banked, and the leftover child is added after the spawn, so it is
// during the following steps that the new player has to empty its BuffRoot.
TEST_F(PlayerControllerTest, WithoutABankedShieldTheNewPlayerClearsAStaleOne) {
    buff->isDefense = true;
    PlayerController* second = SpawnPlayer({0, 5});
    scene().CreateObject("Leftover", second->BuffRoot.Get());
    Step(2);
    EXPECT_FALSE(buff->isDefense);
    EXPECT_EQ(second->BuffRoot->ChildCount(), 0u);
}

}  // namespace
}  // namespace ov::test
