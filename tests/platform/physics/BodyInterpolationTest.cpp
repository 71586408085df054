// Moving bodies are drawn between their last two physics steps: at any frame rate a body at a
// steady speed moves the same distance every frame on screen, while its physics pose, read by
// game code between frames, is the step's own, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/Subsystem.h"
#include "physics/BodyInterpolation.h"

namespace ov::test {
namespace {

/// Reads where an object is while the frame is drawn (added after the interpolation, as the
/// renderer is).
class DrawProbe : public Subsystem {
public:
    Handle<GameObject> target;
    std::vector<Vec2> drawn;
    void Render() override {
        if (GameObject* o = target.Get()) drawn.push_back(o->Position().xy());
    }
};

class BodyInterpolationTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        probe_ = engine().AddSubsystem(std::make_unique<DrawProbe>());
    }
    EngineParts Parts() const override { return {EnginePart::Physics, EnginePart::Interpolation}; }
    /// A box gliding right at SPEED without gravity or drag.
    GameObject* Glider(float speed) {
        GameObject* b = Box("Glider", {0, 5});
        Rigidbody2D* rb = b->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetVelocity({speed, 0});
        probe_->target = b;
        return b;
    }
    /// Per-frame steps of the drawn x, after the first few frames (the first step has no
    /// earlier one to start from).
    std::vector<float> DrawnSteps() const {
        std::vector<float> d;
        for (size_t i = 6; i < probe_->drawn.size(); ++i) d.push_back(probe_->drawn[i].x - probe_->drawn[i - 1].x);
        return d;
    }

    DrawProbe* probe_ = nullptr;
};

TEST_F(BodyInterpolationTest, ASteadyBodyMovesEvenlyOnScreenAtThirtySixtyOneHundredTwentyAndOneHundredFortyFourHz) {
    for (int rate : {30, 60, 120, 144}) {
        SCOPED_TRACE(rate);
        probe_->drawn.clear();
        GameObject* glider = Glider(3);
        const float dt = 1.0f / float(rate);
        for (int i = 0; i < rate; ++i) engine().Frame(dt);
        const std::vector<float> steps = DrawnSteps();
        ASSERT_FALSE(steps.empty());
        const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
        EXPECT_NEAR(*lo, 3 * dt, 0.02f * 3 * dt);
        EXPECT_NEAR(*hi, 3 * dt, 0.02f * 3 * dt);
        scene().Destroy(glider);
        engine().Frame(dt);
    }
}

TEST_F(BodyInterpolationTest, WithoutItTheSameBodyJuddersAtSixtyHz) {
    // The control: the physics pose itself stands still in every sixth frame and jumps in others.
    GameObject* glider = Glider(3);
    std::vector<float> xs;
    for (int i = 0; i < 60; ++i) {
        engine().Frame(1.0f / 60.0f);
        xs.push_back(glider->Position().x);
    }
    int still = 0;
    for (size_t i = 6; i < xs.size(); ++i) still += xs[i] == xs[i - 1];
    EXPECT_GE(still, 8);
}

TEST_F(BodyInterpolationTest, BetweenFramesTheObjectHoldsThePhysicsPoseBitForBit) {
    GameObject* glider = Glider(3);
    Rigidbody2D* rb = glider->GetComponent<Rigidbody2D>();
    for (int i = 0; i < 50; ++i) {
        engine().Frame(1.0f / 144.0f);
        const Vec2 body = rb->position();
        EXPECT_EQ(glider->Position().x, body.x);
        EXPECT_EQ(glider->Position().y, body.y);
    }
    EXPECT_NE(probe_->drawn.back().x, glider->Position().x) << "the drawing lags a share of a step behind";
}

TEST_F(BodyInterpolationTest, TheDrawnPoseIsNoNewsToThePhysicsWorld) {
    // The drawn pose goes back bit for bit: the next step must not look the body over for it.
    GameObject* glider = Glider(3);
    PhysicsWorld& world = *engine().Find<PhysicsWorld>();
    for (int i = 0; i < 30; ++i) engine().Frame(1.0f / 144.0f);
    const size_t drawnBefore = probe_->drawn.size();
    for (int i = 0; i < 30; ++i) {
        engine().Frame(1.0f / 144.0f);
        EXPECT_EQ(world.PosesSyncedLastTime(), 0u) << "frame " << i;
    }
    EXPECT_NE(probe_->drawn.back().x, glider->Position().x) << "the frames were drawn between steps";
    EXPECT_GT(probe_->drawn.size(), drawnBefore);
    // The control: a move by game code is news.
    glider->SetPosition(glider->Position() + Vec3(0.5f, 0, 0));
    world.Sync();
    EXPECT_EQ(world.PosesSyncedLastTime(), 1u);
}

TEST_F(BodyInterpolationTest, AnObjectMovedByGameCodeIsDrawnWhereItWasPut) {
    GameObject* glider = Glider(3);
    Rigidbody2D* rb = glider->GetComponent<Rigidbody2D>();
    for (int i = 0; i < 10; ++i) engine().Frame(1.0f / 144.0f);
    rb->SetBodyType(RigidbodyType2D::Static);
    engine().Frame(1.0f / 144.0f);
    // A tween walking a static body to a door moves it every frame, between steps.
    for (int i = 0; i < 10; ++i) {
        glider->SetPosition(glider->Position() + Vec3(0.1f, 0, 0));
        engine().Frame(1.0f / 144.0f);
        EXPECT_EQ(probe_->drawn.back().x, glider->Position().x);
    }
}

TEST_F(BodyInterpolationTest, ATumblingBodyTurnsEvenlyToo) {
    GameObject* glider = Glider(0);
    Rigidbody2D* rb = glider->GetComponent<Rigidbody2D>();
    rb->SetAngularVelocity(90);
    std::vector<float> angles;
    class AngleProbe : public Subsystem {
    public:
        Handle<GameObject> target;
        std::vector<float>* out = nullptr;
        void Render() override {
            if (GameObject* o = target.Get()) out->push_back(o->WorldRotation());
        }
    };
    auto* probe = engine().AddSubsystem(std::make_unique<AngleProbe>());
    probe->target = glider;
    probe->out = &angles;
    for (int i = 0; i < 60; ++i) engine().Frame(1.0f / 60.0f);
    // 90 degrees a second, slowed a little by the body's angular drag: 1.5 degrees a frame or just
    // under, each frame close to the one before.
    for (size_t i = 7; i < angles.size(); ++i) {
        const float turn = angles[i] - angles[i - 1], before = angles[i - 1] - angles[i - 2];
        EXPECT_NEAR(turn, 1.5f, 0.15f) << i;
        EXPECT_NEAR(turn, before, 0.02f) << i;
    }
}

}  // namespace
}  // namespace ov::test
