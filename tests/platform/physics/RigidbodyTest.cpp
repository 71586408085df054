/*
 * Drives Rigidbody2D inside a running engine and compares the body with the object's transform.
 * Each test builds its objects through the fixture, changes settings or motion, then calls Steps,
 * which runs one fixed step per frame. Checks made before a step show what takes effect at once,
 * and checks made after it show what waits for the simulation. Expected distances are worked out
 * from the 0.02 s step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsFixture.h"
#include "templates/TypeRegistry.h"

namespace ov::test {
namespace {

using RigidbodyTest = PhysicsFixture;

// With 50 steps of 0.02 s the stepped fall is 9.81 * 0.0004 * 1275, about 5.003 m. The continuous
// formula g t^2 / 2 gives 4.905 m, so the 1e-3 tolerance tells the two apart.
TEST_F(RigidbodyTest, ABallFallsUnderGravityByTheDistanceOfTheSteppedIntegration) {
    GameObject* ball = Make("Ball", {0, 10});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>();
    constexpr int kSteps = 50;
    Steps(kSteps);
    // Box2D integrates velocity first, then position: after n steps the fall is g dt^2 n(n+1)/2.
    const double dt = Time::kFixedDelta, g = 9.81;
    const double fallen = g * dt * dt * kSteps * (kSteps + 1) / 2.0;
    EXPECT_NEAR(ball->Position().y, 10.0 - fallen, 1e-3);
    EXPECT_NEAR(rb->velocity().y, -g * dt * kSteps, 1e-3);
    EXPECT_FLOAT_EQ(ball->Position().x, 0.0f);
    EXPECT_FLOAT_EQ(rb->position().y, ball->Position().y);
}

TEST_F(RigidbodyTest, GravityScaleAndMassSettingsReachTheBodyWhenChangedAtRunTime) {
    GameObject* ball = Make("Ball", {0, 0});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>();
    // Gravity goes off before the first step, so the ball stays at exactly 0 through the ten
    // steps.
    rb->SetGravityScale(0);
    rb->SetMass(4);
    Steps(10);
    EXPECT_FLOAT_EQ(ball->Position().y, 0.0f);
    EXPECT_FLOAT_EQ(rb->GetMass(), 4.0f);
    rb->AddForce({8, 0}, ForceMode2D::Impulse);  // 8 N s on 4 kg
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5);
    // Automatic mass replaces the 4 kg set by hand with density times area, about 0.785 kg.
    rb->SetUseAutoMass(true);
    Steps(1);
    EXPECT_NEAR(rb->GetMass(), 3.14159f * 0.25f, 1e-4);  // density 1, radius 0.5
}

// The move is held as pending until a step runs, so neither the transform nor the body shows it
// before then. The velocity set earlier survives the move and acts in that same step, giving x =
// 5.02.
TEST_F(RigidbodyTest, MovePositionTakesEffectInTheNextStepNotAtOnce) {
    GameObject* o = Make("Mover", {0, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>();
    rb->SetGravityScale(0);
    Steps(1);
    rb->SetVelocity({1, 0});
    rb->MovePosition({5, 2});
    EXPECT_TRUE(rb->HasPendingMove());
    EXPECT_FLOAT_EQ(o->Position().x, 0.0f);
    EXPECT_FLOAT_EQ(rb->position().x, 0.0f);
    Steps(1);
    EXPECT_FALSE(rb->HasPendingMove());
    EXPECT_NEAR(o->Position().x, 5.0f + 0.02f, 1e-5);  // placed there, then one step at 1 m/s
    EXPECT_NEAR(o->Position().y, 2.0f, 1e-5);
    EXPECT_FLOAT_EQ(rb->velocity().x, 1.0f);
}

// A kinematic body ends exactly on its target, without the extra step of travel a dynamic body
// with velocity gets.
TEST_F(RigidbodyTest, AKinematicPhysicsMoveLandsExactlyAndKeepsItsOwnVelocity) {
    GameObject* o = Make("Platform", {0, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    o->AddComponent<BoxCollider2D>();
    Steps(1);
    rb->MovePosition({3, 1});
    rb->MoveRotation(90);
    Steps(1);
    EXPECT_FLOAT_EQ(o->Position().x, 3.0f);
    EXPECT_FLOAT_EQ(o->Position().y, 1.0f);
    EXPECT_NEAR(o->WorldRotation(), 90.0f, 1e-4);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
    // Five more steps prove the move left no velocity behind that would carry the platform past x
    // = 3.
    Steps(5);
    EXPECT_FLOAT_EQ(o->Position().x, 3.0f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxesAndRotationAndCanBeReleasedAtRunTime) {
    GameObject* o = Make("Body", {0, 5});
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>();
    rb->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
    Steps(1);
    rb->SetVelocity({2, 0});
    rb->SetAngularVelocity(90);
    Steps(20);
    EXPECT_FLOAT_EQ(o->Position().y, 5.0f);  // gravity cannot pull it down
    EXPECT_NEAR(o->Position().x, 2.0f * 0.02f * 20, 1e-4);
    EXPECT_FLOAT_EQ(o->WorldRotation(), 0.0f);

    // The new set replaces the old one instead of adding to it, so Y and rotation are free again
    // from here.
    rb->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
    rb->SetAngularVelocity(90);
    const float x = o->Position().x;
    Steps(10);
    EXPECT_FLOAT_EQ(o->Position().x, x);
    EXPECT_LT(o->Position().y, 5.0f);
    // 90 degrees a second for 10 steps is about 18 degrees, so 10 leaves a margin.
    EXPECT_GT(o->WorldRotation(), 10.0f);

    rb->SetConstraints(RigidbodyConstraints2D::None);
    rb->SetVelocity({2, 0});
    Steps(5);
    // 5 steps at 2 m/s cover about 0.2 m, twice the distance asked for.
    EXPECT_GT(o->Position().x, x + 0.1f);
}

TEST_F(RigidbodyTest, StaticBodiesHoldNoVelocityAndSavedMotionCarriesAcrossASwitch) {
    GameObject* o = Make("Player", {0, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>();
    rb->SetBodyType(RigidbodyType2D::Static);
    rb->SetVelocity({1, 2});
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));  // Box2D drops it on a static body
    Steps(5);
    EXPECT_EQ(o->Position(), Vec3(0, 0, 0));

    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->SetGravityScale(0);
    rb->SetVelocity({3, 4});
    Steps(1);
    // The motion has to be saved while the body is still dynamic, because the switch to static
    // clears its velocity. Gravity is off, so the step before leaves (3, 4) unchanged.
    const BodyMotion2D saved = rb->SaveMotion();
    rb->SetBodyType(RigidbodyType2D::Static);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));
    Steps(3);
    const Vec3 held = o->Position();
    Steps(3);
    EXPECT_EQ(o->Position(), held);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));  // the documented loss
    rb->RestoreMotion(saved);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5);
    EXPECT_NEAR(rb->velocity().y, 4.0f, 1e-5);
    Steps(1);
    // One step at the restored 3 m/s is 0.06 m, which shows that the velocity moves the body again
    // and is not just reported.
    EXPECT_NEAR(o->Position().x, held.x + 0.06f, 1e-5);
}

TEST_F(RigidbodyTest, ABodyThatIsNotSimulatedNeitherMovesNorTouches) {
    GameObject* ground = Ground();
    auto* groundProbe = ground->AddComponent<ContactProbe>();
    GameObject* box = Box("Box", {0, 0.5f});
    auto* rb = box->GetComponent<Rigidbody2D>();
    rb->SetSimulated(false);
    // The box is 1 m high, so with its centre at 0.4 it reaches 0.1 m into the ground, whose top
    // is at 0. A simulated body would report a contact and be pushed out.
    box->SetLocalPosition(Vec3(0, 0.4f, 0));  // overlapping the ground
    Steps(20);
    EXPECT_FLOAT_EQ(box->Position().y, 0.4f);
    EXPECT_EQ(groundProbe->begins, 0);
    rb->SetSimulated(true);
    Steps(20);
    EXPECT_EQ(groundProbe->begins, 1);
    // The margin allows for the slight overlap Box2D leaves between resting shapes.
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);  // pushed out and resting
}

TEST_F(RigidbodyTest, ATransformMovedByCodeTeleportsItsBodyAndWakesIt) {
    Ground();
    GameObject* box = Box("Box", {0, 0.5f});
    auto* rb = box->GetComponent<Rigidbody2D>();
    Steps(60);
    // Box2D puts a body to sleep after a short rest, well within these 60 steps (1.2 s). If the
    // box were still awake, the wake check below would prove nothing.
    ASSERT_TRUE(rb->IsSleeping());
    box->SetLocalPosition(Vec3(4, 3, 0));
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(rb->position().x, 4.0f, 1e-5);
    // Being below 3 after a single step means gravity already acted on the teleported body in that
    // step.
    EXPECT_LT(box->Position().y, 3.0f);
}

// Reads enums and flags by name from JSON, then checks that they reach the components. The
// triangle is convex, so one fixture holds it, and a kinematic body ignores gravity, so its
// velocity stays at 1.
TEST_F(RigidbodyTest, TemplateFieldsConfigureTheBodyAndItsColliders) {
    WriteTemplate("Prefabs/Crate", R"({
        "name": "Crate",
        "transform": {"position": [1, 2, 0]},
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0.5,
             "constraints": ["FreezeRotation", "FreezePositionX"], "velocity": [0, 1]},
            {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]], "isTrigger": true,
             "density": 2, "offset": [0.5, 0]}
        ]})");
    GameObject* crate = templates().Instantiate("Prefabs/Crate", scene());
    ASSERT_NE(crate, nullptr) << Log::TakeCaptured();
    auto* rb = crate->GetComponent<Rigidbody2D>();
    auto* poly = crate->GetComponent<PolygonCollider2D>();
    ASSERT_TRUE(rb && poly);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints2D::FreezeRotation | RigidbodyConstraints2D::FreezePositionX);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_TRUE(poly->isTrigger());
    EXPECT_FLOAT_EQ(poly->offset().x, 0.5f);
    Steps(1);
    EXPECT_EQ(poly->FixtureCount(), 1u);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-6);
    const TypeInfo* info = TypeRegistry::Instance().Find("Rigidbody2D");
    ASSERT_NE(info, nullptr);
    // The names come back in a different order from the template's, because the constraints are
    // combined as flags that keep no record of how they were listed.
    EXPECT_EQ(info->FindField("constraints")->write(*rb), R"(["FreezePositionX","FreezeRotation"])");
}

}  // namespace
}  // namespace ov::test
