// The spline follower: steady speed along the path, the three ways of running past the end,
// curves through the given points, and the follow switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/CoreFixture.h"
#include "anim/SplineFollower.h"

namespace ov::test {
namespace {

class SplineFollowerTest : public CoreFixture {
protected:
    // An object at (10, 5) following an L: 4 units right, then 3 up.
    SplineFollower* Make(SplineFollower::WrapMode mode, SplineFollower::Shape shape = SplineFollower::Shape::Linear) {
        auto tree = scene().CreateDetached("Mover");
        tree->SetLocalPosition({10, 5, 2});
        auto* f = tree->AddComponent<SplineFollower>();
        f->points = {{0, 0}, {4, 0}, {4, 3}};
        f->speed = 2;
        f->wrapMode = mode;
        f->shape = shape;
        object = scene().Attach(std::move(tree));
        return f;
    }
    GameObject* object = nullptr;
};

struct TravelCase {
    SplineFollower::WrapMode mode;
    float seconds;
    Vec2 expected;  // offset from the start
};

class SplineTravelTest : public SplineFollowerTest, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(SplineTravelTest, MovesAtItsSpeedAlongThePathFromWhereItStarted) {
    Make(GetParam().mode);
    const int frames = static_cast<int>(GetParam().seconds / 0.25f + 0.5f);
    Frames(frames, 0.25f);
    EXPECT_NEAR(object->localPosition().x, 10 + GetParam().expected.x, 1e-4);
    EXPECT_NEAR(object->localPosition().y, 5 + GetParam().expected.y, 1e-4);
    EXPECT_FLOAT_EQ(object->localPosition().z, 2);
}

// Path length 7 one way; a loop also runs the 5 units back from (4, 3) to the start (12 total).
INSTANTIATE_TEST_SUITE_P(
    Modes, SplineTravelTest,
    ::testing::Values(TravelCase{SplineFollower::WrapMode::Once, 1.0f, {2, 0}},
                      TravelCase{SplineFollower::WrapMode::Once, 2.5f, {4, 1}},
                      TravelCase{SplineFollower::WrapMode::Once, 10.0f, {4, 3}},
                      TravelCase{SplineFollower::WrapMode::PingPong, 4.0f, {4, 2}},   // 8 = 7 out, 1 back
                      TravelCase{SplineFollower::WrapMode::PingPong, 7.0f, {0, 0}},   // 14: home again
                      TravelCase{SplineFollower::WrapMode::Loop, 4.0f, {3.2f, 2.4f}},  // 8 = 7 + 1 of the 5 home
                      TravelCase{SplineFollower::WrapMode::Loop, 7.0f, {2, 0}}));       // 14 = 12 + 2

TEST_F(SplineFollowerTest, TheLoopLengthIncludesTheWayBack) {
    EXPECT_NEAR(Make(SplineFollower::WrapMode::Loop)->Length(), 12.0f, 1e-4);
}

TEST_F(SplineFollowerTest, FollowOffHoldsItWhereItIs) {
    SplineFollower* f = Make(SplineFollower::WrapMode::Once);
    Frames(2, 0.25f);
    f->follow = false;
    Frames(4, 0.25f);
    EXPECT_NEAR(object->localPosition().x, 11, 1e-4);
    f->follow = true;
    Frames(2, 0.25f);
    EXPECT_NEAR(object->localPosition().x, 12, 1e-4);
}

TEST_F(SplineFollowerTest, ACurvePassesThroughEveryPoint) {
    SplineFollower* f = Make(SplineFollower::WrapMode::Once, SplineFollower::Shape::CatmullRom);
    const float len = f->Length();
    EXPECT_GT(len, 5.0f);  // longer than the straight line from start to end
    const Vec2 start = f->Evaluate(0), end = f->Evaluate(len);
    EXPECT_NEAR(start.x, 0, 1e-4);
    EXPECT_NEAR(end.x, 4, 1e-4);
    EXPECT_NEAR(end.y, 3, 1e-4);
    // Somewhere along it the curve goes through the corner (4, 0).
    float best = 1e9f;
    for (int i = 0; i <= 1000; ++i) {
        const Vec2 p = f->Evaluate(len * i / 1000.0f);
        best = std::min(best, (p - Vec2{4, 0}).Length());
    }
    EXPECT_LT(best, 0.02f);
}

TEST_F(SplineFollowerTest, TooFewPointsDoNotMoveAnything) {
    SplineFollower* f = Make(SplineFollower::WrapMode::Loop);
    f->points = {{1, 1}};
    Frames(3, 0.25f);
    EXPECT_NEAR(object->localPosition().x, 11, 1e-5);
    EXPECT_NEAR(object->localPosition().y, 6, 1e-5);
    f->points.clear();
    Frames(3, 0.25f);
    EXPECT_NEAR(object->localPosition().x, 11, 1e-5);
}

}  // namespace
}  // namespace ov::test
