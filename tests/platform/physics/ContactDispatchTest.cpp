/*
 * Runs small scenes through real physics steps and checks which contact callbacks arrive, how
 * often, in what order and with what contents. ContactProbe components sit on one or both sides of
 * a touch, count the begins, stays, ends and triggers, and keep a text log that the tests compare.
 * Some tests also hang lambdas on the probe's onBegin and onStay, so the scene is changed while
 * callbacks are still being handed out. When a probe is added matters, because callbacks from
 * earlier steps are not in its log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/PhysicsFixture.h"

namespace ov::test {
namespace {

using ContactDispatchTest = PhysicsFixture;

TEST_F(ContactDispatchTest, ALandingBoxBeginsOnceContinuesEveryStepEvenAsleepAndEndsWhenLifted) {
    GameObject* ground = Ground();
    auto* groundProbe = ground->AddComponent<ContactProbe>();
    GameObject* box = Box("Box", {0, 2});
    auto* probe = box->AddComponent<ContactProbe>();
    auto* rb = box->GetComponent<Rigidbody2D>();

    // The loop stops at the step that delivers the first begin, so the counts below describe
    // exactly that step. The limit of 200 ends it if no touch comes, and the ASSERT then stops the
    // test before lastBegin is read.
    int steps = 0;
    while (probe->begins == 0 && steps < 200) Steps(1), ++steps;
    ASSERT_EQ(probe->begins, 1);
    EXPECT_EQ(groundProbe->begins, 1);
    EXPECT_EQ(probe->stays, 0);  // the first step of a touch is its begin
    EXPECT_EQ(probe->lastBegin.other, ground);
    EXPECT_EQ(probe->lastBegin.collider, ground->GetComponent<BoxCollider2D>());
    EXPECT_EQ(probe->lastBegin.thisCollider, box->GetComponent<BoxCollider2D>());
    EXPECT_NEAR(probe->lastBegin.normal.y, 1.0f, 1e-4);  // from the ground towards the box
    // Both sides get the same touch mirrored: the normal points from the other object to the
    // receiver, so the ground sees -1 where the box sees +1.
    EXPECT_NEAR(groundProbe->lastBegin.normal.y, -1.0f, 1e-4);
    EXPECT_GT(probe->lastBegin.relativeVelocity.y, 0.5f);  // the ground comes up at the box
    EXPECT_NEAR(probe->lastBegin.point.y, 0.0f, 0.05f);

    constexpr int kResting = 120;  // long enough for Box2D to put the box to sleep
    Steps(kResting);
    EXPECT_TRUE(rb->IsSleeping());
    // One stay per step, including the steps in which the body sleeps, so the count must match
    // exactly and not just be large.
    EXPECT_EQ(probe->stays, kResting);
    EXPECT_EQ(groundProbe->stays, kResting);
    EXPECT_EQ(probe->begins, 1);
    EXPECT_EQ(probe->ends, 0);

    rb->MovePosition({0, 5});
    Steps(1);
    EXPECT_EQ(probe->ends, 1);
    EXPECT_EQ(groundProbe->ends, 1);
    // Read after the end has come, so any stay in the next five steps shows up. From y = 5 the box
    // cannot fall back to the ground in so few steps.
    const int stays = probe->stays;
    Steps(5);
    EXPECT_EQ(probe->stays, stays);
    EXPECT_EQ(probe->calls.back(), "end Ground");
}

TEST_F(ContactDispatchTest, CallbacksOfOneStepComeAsBeginsThenContinuesThenEnds) {
    GameObject* ground = Ground();
    Box("Resting", {-3, 0.5f});
    GameObject* arriving = Box("Arriving", {3, 3});
    // Without gravity it hangs at y = 3 and touches nothing until it is moved down.
    arriving->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    GameObject* leaving = Box("Leaving", {0, 0.5f});
    // Lets Resting and Leaving begin their touches before the probe exists, so the log below holds
    // the callbacks of a single step.
    Steps(3);
    auto* probe = ground->AddComponent<ContactProbe>();
    arriving->GetComponent<Rigidbody2D>()->MovePosition({3, 0.5f});
    leaving->GetComponent<Rigidbody2D>()->MovePosition({0, 5});
    Steps(1);
    // Resting was created before Arriving yet comes after it here: the kind of callback decides
    // the order, not the age of the objects.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"begin Arriving", "stay Resting", "end Leaving"}));
}

TEST_F(ContactDispatchTest, ATriggerReportsEntryOnceToBothSidesAndPushesNothing) {
    GameObject* gate = Make("Gate", {0, 0});
    gate->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    gate->GetComponent<BoxCollider2D>()->SetSize({4, 1});
    auto* gateProbe = gate->AddComponent<ContactProbe>();
    GameObject* ball = Make("Ball", {0, 2});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>();
    auto* ballProbe = ball->AddComponent<ContactProbe>();
    Steps(60);
    EXPECT_EQ(gateProbe->triggers, 1);
    EXPECT_EQ(ballProbe->triggers, 1);
    // The whole log is compared, so a begin, stay or end entry beside the trigger would fail as
    // well.
    EXPECT_EQ(gateProbe->calls, std::vector<std::string>{"trigger Ball"});
    EXPECT_EQ(ballProbe->calls, std::vector<std::string>{"trigger Gate"});
    EXPECT_LT(ball->Position().y, -2.0f);  // fell straight through
}

TEST_F(ContactDispatchTest, ACallbackThatDestroysTheOtherObjectStopsItsCallbacks) {
    GameObject* ground = Ground();
    GameObject* box = Box("Box", {0, 0.6f});
    auto* groundProbe = ground->AddComponent<ContactProbe>();
    auto* boxProbe = box->AddComponent<ContactProbe>();
    // Whichever side hears first destroys the other one; the survivor is the one that heard.
    int heard = 0, later = 0;
    std::string survivor;
    for (ContactProbe* p : {groundProbe, boxProbe}) {
        // p is copied because the loop variable changes. The counters and survivor are captured by
        // reference and outlive the steps that use them.
        p->onBegin = [&, p](const Contact& c) {
            ++heard;
            survivor = p->gameObject().name;
            // Destroy is deferred, so the other object still exists when its own turn comes in
            // this dispatch; heard staying at 1 shows that it is skipped.
            scene().Destroy(c.other);
        };
        p->onStay = [&](const Contact&) { ++later; };
    }
    Steps(30);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(later, 0);
    EXPECT_NE(scene().Find(survivor), nullptr);
    EXPECT_EQ(scene().Find(survivor == "Box" ? "Ground" : "Box"), nullptr);
    Steps(10);
    EXPECT_EQ(heard, 1);
}

// What a callback does in the middle of dispatch. The handler is set on the box's probe, so "Self"
// and "Own" mean the box and "Other" means the ground.
enum class Mischief { DestroySelf, DisableOtherCollider, DisableOwnCollider, MakeOtherStatic, MakeSelfStatic,
                      SpawnColliderHere, DeactivateOther, RemoveOtherBody };

class ContactMischiefTest : public PhysicsFixture, public ::testing::WithParamInterface<Mischief> {};

TEST_P(ContactMischiefTest, DispatchSurvivesWhatACallbackDoesToTheWorld) {
    GameObject* ground = Ground();
    GameObject* box = Box("Box", {0, 0.6f});
    auto* probe = box->AddComponent<ContactProbe>();
    auto* groundProbe = ground->AddComponent<ContactProbe>();
    int spawned = 0, heard = 0;
    // Serves as both onBegin and onStay, so it runs again in every step the touch goes on, and
    // each action has to bear being repeated.
    auto act = [&](const Contact& c) {
        ++heard;
        switch (GetParam()) {
            case Mischief::DestroySelf: scene().Destroy(box); break;
            case Mischief::DisableOtherCollider: c.collider->SetEnabled(false); break;
            case Mischief::DisableOwnCollider: c.thisCollider->SetEnabled(false); break;
            case Mischief::MakeOtherStatic:
                // Going through Kinematic makes the type really change during dispatch, even if
                // the body was static already.
                if (c.otherRigidbody) c.otherRigidbody->SetBodyType(RigidbodyType2D::Kinematic);
                if (c.otherRigidbody) c.otherRigidbody->SetBodyType(RigidbodyType2D::Static);
                break;
            case Mischief::MakeSelfStatic: box->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static); break;
            case Mischief::SpawnColliderHere: {
                // The handler repeats with every stay; without this limit each step would add
                // another ball.
                if (spawned == 5) break;
                GameObject* o = Make("Spawn" + std::to_string(++spawned), c.point + Vec2(0, 3));
                o->AddComponent<Rigidbody2D>();
                o->AddComponent<CircleCollider2D>();
                break;
            }
            case Mischief::DeactivateOther: c.other->SetActive(false); break;
            case Mischief::RemoveOtherBody:
                // Removes only the body component; the ground keeps its collider. Later stays may
                // find no body here, and then there is nothing left to do.
                if (c.otherRigidbody) scene().Destroy(c.otherRigidbody);
                break;
        }
    };
    probe->onBegin = act;
    probe->onStay = act;
    Steps(60);
    ASSERT_GE(heard, 1);
    Steps(60);
    Log::TakeCaptured();
    // What the world looks like afterwards shows the change took, not just that nothing broke.
    auto* groundCollider = ground->GetComponent<BoxCollider2D>();
    switch (GetParam()) {
        case Mischief::DestroySelf:
            EXPECT_EQ(scene().Find("Box"), nullptr);
            EXPECT_EQ(groundProbe->ends, 1);
            // The survivor still gets its end, but the partner can no longer be named, so the log
            // has "(gone)" in place of "Box".
            EXPECT_EQ(groundProbe->calls.back(), "end (gone)");
            break;
        case Mischief::DisableOtherCollider:
        case Mischief::DeactivateOther:
            EXPECT_LT(box->Position().y, -1.0f);  // fell through
            EXPECT_EQ(probe->ends, 1);
            break;
        case Mischief::DisableOwnCollider:
            EXPECT_LT(box->Position().y, -1.0f);
            EXPECT_EQ(groundProbe->ends, 1);
            EXPECT_EQ(probe->begins, 1);
            break;
        case Mischief::MakeOtherStatic:
        case Mischief::RemoveOtherBody:
            EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);  // still resting on the ground
            // Changing or losing the body must leave the collider with exactly one fixture,
            // neither lost nor doubled.
            EXPECT_EQ(groundCollider->FixtureCount(), 1u);
            if (GetParam() == Mischief::RemoveOtherBody) {
                EXPECT_EQ(groundCollider->attachedRigidbody(), nullptr);
            }
            break;
        case Mischief::MakeSelfStatic:
            EXPECT_EQ(box->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
            EXPECT_EQ(groundProbe->ends, 1);  // static against static does not touch
            // The begin already made the box static, so the touch is over before a first stay is
            // due.
            EXPECT_EQ(probe->stays, 0);
            break;
        case Mischief::SpawnColliderHere:
            EXPECT_EQ(spawned, 5);
            // A collider created inside a callback is still built, and only once.
            EXPECT_EQ(scene().Find("Spawn5")->GetComponent<CircleCollider2D>()->FixtureCount(), 1u);
            break;
    }
}

// A new Mischief value runs only if it is also listed here.
INSTANTIATE_TEST_SUITE_P(Each, ContactMischiefTest,
                         ::testing::Values(Mischief::DestroySelf, Mischief::DisableOtherCollider,
                                           Mischief::DisableOwnCollider, Mischief::MakeOtherStatic,
                                           Mischief::MakeSelfStatic, Mischief::SpawnColliderHere,
                                           Mischief::DeactivateOther, Mischief::RemoveOtherBody));

TEST_F(ContactDispatchTest, DisablingATouchingColliderEndsTheTouchForTheOtherSide) {
    GameObject* ground = Ground();
    auto* groundProbe = ground->AddComponent<ContactProbe>();
    GameObject* box = Box("Box", {0, 0.5f});
    Steps(5);
    ASSERT_EQ(groundProbe->begins, 1);
    box->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(groundProbe->ends, 1);
    // The box is alive, only its collider is off, so the end can still name it.
    EXPECT_EQ(groundProbe->calls.back(), "end Box");
}

TEST_F(ContactDispatchTest, RebuildingATouchingColliderKeepsTheTouchGoing) {
    GameObject* ground = Ground();
    auto* groundProbe = ground->AddComponent<ContactProbe>();
    Box("Box", {0, 0.5f});
    Steps(5);
    ASSERT_EQ(groundProbe->begins, 1);
    const int stays = groundProbe->stays;
    ground->GetComponent<BoxCollider2D>()->SetSize({21, 1});  // rebuilt fixture, same touch
    Steps(3);
    EXPECT_EQ(groundProbe->begins, 1);
    EXPECT_EQ(groundProbe->ends, 0);
    // All three steps count, including the one that swaps the fixture: the rebuild leaves no gap
    // in the stays.
    EXPECT_EQ(groundProbe->stays, stays + 3);
}

TEST_F(ContactDispatchTest, AConcavePolygonTouchesAsOneColliderThoughItHasSeveralPieces) {
    GameObject* floor = Make("Floor", {0, 0});
    auto* poly = floor->AddComponent<PolygonCollider2D>();
    // A U-shaped cup: three pieces at least.
    poly->SetPoints({{-2, -1}, {2, -1}, {2, 1}, {1.5f, 1}, {1.5f, -0.5f}, {-1.5f, -0.5f}, {-1.5f, 1}, {-2, 1}});
    auto* probe = floor->AddComponent<ContactProbe>();
    GameObject* plank = Box("Plank", {0, 0});
    // The cup is 3 m wide inside, so a 2.6 m plank fits between the walls and drops from y = 0 to
    // the bottom at -0.5.
    plank->GetComponent<BoxCollider2D>()->SetSize({2.6f, 0.3f});
    Steps(60);
    // Box2D polygons are convex, so the cup needs several fixtures. This makes sure the single
    // begin below is not simply due to a single piece.
    EXPECT_GE(poly->FixtureCount(), 2u);
    EXPECT_EQ(probe->begins, 1);
    EXPECT_EQ(probe->ends, 0);
    EXPECT_NEAR(plank->Position().y, -0.5f + 0.15f, 0.03f);  // resting in the bottom of the cup
}

}  // namespace
}  // namespace ov::test
