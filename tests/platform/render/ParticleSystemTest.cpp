/*
 * Runs particle emitters on a headless engine in fixed steps of game time and checks the counts,
 * positions, colours and sizes the component reports. Each test takes an emitter from one helper,
 * which gives it a small burst at rest, sets the fields it cares about before that emitter's first
 * frame, and then steps time by hand. Only the drawing test reads pixels back; the others look at
 * the particle list.
 */
#include "RenderTestSupport.h"
#include "render/ParticleSystem.h"

namespace ov::test {
namespace {

class ParticleSystemTest : public RenderFixture {
protected:
    ParticleSystem* Emitter(Vec3 at = {}) {
        auto* ps = Object("fx", at)->AddComponent<ParticleSystem>();
        ps->burstCount = 12;
        // Both ends of the range are equal, so chance plays no part and the moment of death is
        // known.
        ps->lifetime = {0.5f, 0.5f};
        ps->speed = {0, 0};
        return ps;
    }
    void Run(float seconds, float dt = 0.05f) {
        // Stopping 0.1 ms short keeps rounding in the summed t from adding a frame: 0.4 s at 0.05
        // s is 8 frames.
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine->Frame(dt);
    }
};

TEST_F(ParticleSystemTest, BurstSpawnsBurstCountParticlesThatDieAfterTheirLifetime) {
    ParticleSystem* ps = Emitter();
    ps->duration = 0.1f;
    engine->Frame(0.05f);
    EXPECT_EQ(ps->ParticleCount(), 12u);
    // One frame and 8 more make 0.45 s, just under the lifetime; the 2 frames of the next run
    // reach 0.55 s, just over it.
    Run(0.4f);
    EXPECT_EQ(ps->ParticleCount(), 12u) << "still alive at 0.45 s";
    Run(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 0u) << "gone after 0.5 s";
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, BurstComesWhereTheEmitterIsAtTheFirstUpdate) {
    ParticleSystem* ps = Emitter();
    ps->gameObject().SetLocalPosition({3, -1, 0});  // an instance is placed after it is made
    engine->Frame(0.05f);
    ASSERT_FALSE(ps->Particles().empty());
    // The comparison can be exact because a speed of 0 leaves the particle on the point where it
    // was born.
    EXPECT_EQ(ps->Particles()[0].position, Vec2(3, -1));
}

TEST_F(ParticleSystemTest, ColourAndSizeRunFromStartToEndOverTheLife) {
    ParticleSystem* ps = Emitter();
    ps->startColor = {1, 0, 0, 1};
    ps->endColor = {0, 0, 1, 0};
    ps->startSize = 0.2f;
    ps->endSize = 1.0f;
    struct Case {
        float age;
        Color color;
        float size;
    };
    // At age 0.25 of 0.5 half the life is gone: red is halfway from 1 to 0, and size is 0.2 + 0.5
    // * 0.8 = 0.6.
    const Case cases[] = {{0, {1, 0, 0, 1}, 0.2f}, {0.25f, {0.5f, 0, 0.5f, 0.5f}, 0.6f}, {0.5f, {0, 0, 1, 0}, 1.0f}};
    for (const Case& c : cases) {
        Particle p;
        p.lifetime = 0.5f;
        p.age = c.age;
        const Color got = ps->ColorOf(p);
        EXPECT_NEAR(got.r, c.color.r, 1e-5f);
        EXPECT_NEAR(got.b, c.color.b, 1e-5f);
        EXPECT_NEAR(got.a, c.color.a, 1e-5f);
        EXPECT_NEAR(ps->SizeOf(p), c.size, 1e-5f);
    }
    // A palette entry picked at birth multiplies the colour.
    ps->palette = {{0, 1, 1, 1}};
    ps->Play();
    engine->Frame(0.05f);
    ASSERT_FALSE(ps->Particles().empty());
    // The palette's red is 0, so the product is 0 whatever the particle's age.
    EXPECT_FLOAT_EQ(ps->ColorOf(ps->Particles()[0]).r, 0);
}

TEST_F(ParticleSystemTest, GravityAcceleratesParticlesAndSpeedMovesThemAlongTheAngle) {
    ParticleSystem* ps = Emitter();
    ps->burstCount = 1;
    ps->lifetime = {5, 5};
    ps->gravity = {0, -10};
    engine->Frame(0.05f);  // born at rest at the origin
    Run(1.0f, 0.01f);
    const Particle& p = ps->Particles().at(0);
    EXPECT_NEAR(p.velocity.y, -10, 1e-3f);
    // Stepping 100 times by 0.01 s gives 4.95 or 5.05 instead of 5, depending on whether position
    // or velocity moves first; the tolerance admits both.
    EXPECT_NEAR(p.position.y, -5, 0.1f);  // half g t squared
    EXPECT_NEAR(p.position.x, 0, 1e-6f);

    ParticleSystem* right = Emitter();
    right->burstCount = 1;
    right->lifetime = {5, 5};
    right->speed = {2, 2};
    right->angle = 0;
    right->spread = 0;
    engine->Frame(0.05f);
    Run(1.0f, 0.01f);
    // 2 units a second for 1 s. Moving during the 0.05 s birth frame would add 0.1, more than the
    // tolerance allows.
    EXPECT_NEAR(right->Particles().at(0).position.x, 2, 0.05f);
    EXPECT_NEAR(right->Particles().at(0).position.y, 0, 1e-4f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto make = [&](int seed) {
        ParticleSystem* ps = Emitter();
        ps->speed = {1, 3};
        ps->lifetime = {0.5f, 2};
        ps->seed = seed;
        ps->Play();
        return ps;
    };
    ParticleSystem *a = make(7), *b = make(7), *c = make(8);
    engine->Frame(0.05f);
    Run(0.2f);
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    bool anyDifferent = false;
    // The shortest lifetime is 0.5 s and only 0.25 s have passed, so all 12 particles live in each
    // emitter and i is valid for c too.
    for (size_t i = 0; i < a->ParticleCount(); ++i) {
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
        EXPECT_EQ(a->Particles()[i].lifetime, b->Particles()[i].lifetime);
        anyDifferent |= !(a->Particles()[i].position == c->Particles()[i].position);
    }
    EXPECT_TRUE(anyDifferent) << "another seed scatters differently";
}

TEST_F(ParticleSystemTest, LoopingSystemsBurstEveryCycleAndContinuousRateAddsUp) {
    ParticleSystem* ps = Emitter();
    ps->looping = true;
    ps->duration = 0.2f;
    ps->burstCount = 3;
    // Nothing dies during the test, so the live count equals the number of births.
    ps->lifetime = {10, 10};
    engine->Frame(0.05f);
    // 0.7 s in all: bursts at 0, 0.2, 0.4 and 0.6 s give 4 * 3 = 12.
    Run(0.65f);  // three more cycles
    EXPECT_EQ(ps->ParticleCount(), 12u);
    EXPECT_TRUE(ps->IsEmitting());

    ParticleSystem* stream = Emitter();
    stream->burstCount = 0;
    stream->rate = 20;
    stream->duration = 5;
    stream->lifetime = {10, 10};
    engine->Frame(0.05f);
    Run(1.0f);
    // 20 a second over 1.05 s is 21, give or take one at the edge of a frame.
    EXPECT_NEAR(static_cast<int>(stream->ParticleCount()), 21, 1);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheLiveCountAndStopOrClearEndEmission) {
    ParticleSystem* ps = Emitter();
    ps->burstCount = 50;
    ps->maxParticles = 20;
    ps->lifetime = {10, 10};
    engine->Frame(0.05f);
    EXPECT_EQ(ps->ParticleCount(), 20u);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnInTheirColour) {
    ParticleSystem* ps = Emitter();
    ps->burstCount = 1;
    ps->startSize = ps->endSize = 1;  // 20 pixels
    ps->startColor = ps->endColor = kGreen;
    Frame(0.05f);
    EXPECT_TRUE(Near(Pixel(160, 90), kGreen)) << Describe(Pixel(160, 90));
    // The particle covers x from 150 to 170 round the centre, so 175 is outside it.
    EXPECT_TRUE(Near(Pixel(175, 90), kBackground));
}

TEST_F(ParticleSystemTest, SimulationRunsInGameTime) {
    ParticleSystem* ps = Emitter();
    // The burst still comes at time scale 0; only ageing stands still over these 40 frames.
    engine->time().timeScale = 0;
    Run(2.0f);
    EXPECT_EQ(ps->ParticleCount(), 12u) << "a paused game keeps its particles";
    engine->time().timeScale = 1;
    Run(0.55f);
    EXPECT_EQ(ps->ParticleCount(), 0u);
}

}  // namespace
}  // namespace ov::test
