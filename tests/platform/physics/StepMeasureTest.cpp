// A measured physics step (benchmarks set PhysicsWorld::onStepMeasured) reads the clock between
// its parts and around the calls it times apart, and changes nothing of the simulation: the same
// scene stepped measured and unmeasured ends bit for bit alike.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PhysicsFixture.h"

namespace ov::test {
namespace {

class StepMeasureTest : public PhysicsFixture {
protected:
    struct Run {
        std::vector<Vec2> poses;  // the box's, every step
        std::vector<PhysicsWorld::StepCost> costs;
    };
    /// A fresh engine; a box falls on the ground and rests there (contacts begin and stay), a
    /// static slider is moved by code every step (its body is teleported), and an L-shaped wall
    /// is switched off and on (its fixtures go and are built again).
    Run Fly(bool measured) {
        engine_.reset();
        CoreFixture::SetUp();
        world_ = engine().Find<PhysicsWorld>();
        Run run;
        if (measured) world().onStepMeasured = [&run](const PhysicsWorld::StepCost& c) { run.costs.push_back(c); };
        Ground();
        GameObject* box = Box("Box", {0, 2});
        box->AddComponent<ContactProbe>();
        GameObject* slider = Make("Slider", {4, 0.5f});
        slider->AddComponent<BoxCollider2D>();
        GameObject* wall = Make("Wall", {-4, 0});
        wall->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
        for (int i = 0; i < 120; ++i) {
            slider->SetPosition(slider->Position() + Vec3(0.01f, 0, 0));
            if (i % 20 == 10) wall->SetActive(!wall->ActiveSelf());
            Steps(1);
            run.poses.push_back(box->GetComponent<Rigidbody2D>()->position());
        }
        return run;
    }
};

TEST_F(StepMeasureTest, AMeasuredStepChangesNothingAndTimesWhatItSaysApart) {
    const Run plain = Fly(false);
    const Run measured = Fly(true);
    ASSERT_EQ(plain.poses.size(), measured.poses.size());
    EXPECT_EQ(std::memcmp(plain.poses.data(), measured.poses.data(), plain.poses.size() * sizeof(Vec2)), 0);
    ASSERT_EQ(measured.costs.size(), measured.poses.size()) << "one report a step";
    int callbacks = 0, teleports = 0;
    for (const PhysicsWorld::StepCost& c : measured.costs) {
        EXPECT_GT(c.box2d, 0);
        EXPECT_LE(c.callbacks, c.dispatch);
        EXPECT_LE(c.box2dOutside, c.sync + c.writeBack);
        EXPECT_EQ(c.readsInside[1], 0) << "nothing is timed inside b2World::Step";
        EXPECT_EQ(c.readsInside[0] + c.readsInside[2] + c.readsInside[3], 2 * (c.callbacksTimed + c.box2dOutsideTimed));
        callbacks += c.callbacksTimed;
        teleports += c.box2dOutsideTimed;
    }
    EXPECT_GE(callbacks, 60) << "the resting box's stays are the game's callbacks";
    EXPECT_GE(teleports, 120) << "the slider's body is moved by Box2D every step";
}

}  // namespace
}  // namespace ov::test
