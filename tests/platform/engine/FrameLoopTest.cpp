// One frame of the engine loop: the phase order, and how many fixed steps each frame runs at
// various frame rates and time scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/CoreFixture.h"
#include "platform/scene/LifecycleProbe.h"
#include "engine/Subsystem.h"
#include "time/Timers.h"

namespace ov::test {
namespace {

// Notes each loop phase it joins in the probes' journal.
class PhaseRecorder : public Subsystem {
public:
    void ProcessInput() override { LifecycleProbe::Journal().push_back("input"); }
    // The comparison is exact on purpose: the loop must hand over the constant itself, not a share
    // of the frame time. Any other value writes a different word, which breaks the expected
    // journal text.
    void PhysicsStep(float dt) override {
        LifecycleProbe::Journal().push_back(dt == Time::kFixedDelta ? "physics" : "physics(bad dt)");
    }
    void LateUpdate() override { LifecycleProbe::Journal().push_back("late"); }
    void Render() override { LifecycleProbe::Journal().push_back("render"); }
    void Shutdown() override { LifecycleProbe::Journal().push_back("shutdown"); }
};

// The probes' journal is static and outlives a test, so it is cleared on both sides. The reset in
// TearDown comes after the base class has finished, so that entries written during its teardown
// are cleared too.
class FrameLoopTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        LifecycleProbe::Reset();
    }
    void TearDown() override {
        CoreFixture::TearDown();
        LifecycleProbe::Reset();
    }
};

// At 0.02 s a step, a frame of 0.04 s holds two fixed steps, hence the two pairs of X.fixed and
// physics. In each pair the components run before the physics subsystem.
TEST_F(FrameLoopTest, OneFrameRunsInputFixedStepsStartUpdateTimersRenderThenDestroys) {
    engine().AddSubsystem(std::make_unique<PhaseRecorder>());
    auto* x = scene().CreateObject("X")->AddComponent<LifecycleProbe>();
    // This writes only when the flag is wrong, so a correct run leaves no trace of it in the
    // expected text.
    x->onFixedUpdate = [](LifecycleProbe&) {
        if (!Time::Current().inFixedStep) LifecycleProbe::Journal().push_back("fixed outside the step");
    };
    // Destroy is asked for during the update, yet X.disable and X.destroyed come after render: the
    // object lives until the end of the frame.
    x->onUpdate = [this](LifecycleProbe& self) { scene().Destroy(&self.gameObject()); };
    // The delay is shorter than the frame, so the timer is due in this same frame.
    engine().timers().After(0.01f, [] { LifecycleProbe::Journal().push_back("timer"); });
    // Take also empties the journal, which discards what creating the objects wrote and leaves
    // only the frame's entries.
    LifecycleProbe::Take();

    engine().Frame(0.04f);
    EXPECT_EQ(LifecycleProbe::Take(),
              "input X.start X.fixed physics X.fixed physics X.update timer late render X.disable X.destroyed");
    engine().Shutdown();
    EXPECT_EQ(LifecycleProbe::Take(), "shutdown");
}

TEST_F(FrameLoopTest, TheClockAdvancesByScaledAndUnscaledTime) {
    engine().time().timeScale = 0.5f;
    engine().Frame(0.1f);
    engine().Frame(0.1f);
    const Time& t = engine().time();
    EXPECT_EQ(t.frameCount, 2u);
    EXPECT_NEAR(t.unscaledTime, 0.2, 1e-6);
    EXPECT_NEAR(t.time, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.1f);
    // The first frame brings 0.05 s of game time, which is two steps with 0.01 s left over. The
    // second makes that 0.06 s, which is three more. Without the carried remainder there would be
    // only four.
    EXPECT_NEAR(t.fixedTime, 5 * Time::kFixedDelta, 1e-6) << "five steps of 0.02 in 0.1 s of game time";
    EXPECT_FALSE(t.inFixedStep);
}

struct StepCase {
    const char* name;
    float frameDt;
    float timeScale;
    int frames;
    int expectedSteps;     // over all frames
    int minPerFrame;       // fewest and most steps seen in one frame
    int maxPerFrame;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StepCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class FixedStepTest : public FrameLoopTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, RunsOneStepPerFiftiethOfAGameSecondAndAtMostEightAFrame) {
    const StepCase& c = GetParam();
    int steps = 0;
    auto* counter = scene().CreateObject("Counter")->AddComponent<LifecycleProbe>();
    counter->onFixedUpdate = [&steps](LifecycleProbe&) { ++steps; };
    engine().time().timeScale = c.timeScale;

    // The start value only has to lie above any possible count, so that the first frame replaces
    // it.
    int fewest = 1000, most = 0;
    for (int i = 0; i < c.frames; ++i) {
        const int before = steps;
        engine().Frame(c.frameDt);
        fewest = std::min(fewest, steps - before);
        most = std::max(most, steps - before);
    }
    EXPECT_EQ(steps, c.expectedSteps);
    EXPECT_EQ(fewest, c.minPerFrame);
    EXPECT_EQ(most, c.maxPerFrame);
}

// Steps per frame are frameDt * timeScale / 0.02. At 30 fps that is 1.67, so frames run one or
// two; at 10 fps and double speed it is 10, cut to 8, which makes 80 over ten frames. Totals are
// compared exactly, so rounding in the summed frame times must neither lose nor add a step. The
// names become part of the test names and must be unique, with letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(
    Rates, FixedStepTest,
    ::testing::Values(
        StepCase{"At120Fps", 1.0f / 120, 1, 120, 50, 0, 1},
        StepCase{"At60Fps", 1.0f / 60, 1, 60, 50, 0, 1},
        StepCase{"At30Fps", 1.0f / 30, 1, 30, 50, 1, 2},
        StepCase{"At10Fps", 1.0f / 10, 1, 10, 50, 5, 5},
        StepCase{"At50FpsExactly", 0.02f, 1, 50, 50, 1, 1},
        StepCase{"At120FpsPaused", 1.0f / 120, 0, 120, 0, 0, 0},
        StepCase{"At10FpsPaused", 1.0f / 10, 0, 10, 0, 0, 0},
        StepCase{"At120FpsDoubleSpeed", 1.0f / 120, 2, 120, 100, 0, 1},
        StepCase{"At60FpsDoubleSpeed", 1.0f / 60, 2, 60, 100, 1, 2},
        StepCase{"At30FpsDoubleSpeed", 1.0f / 30, 2, 30, 100, 3, 4},
        StepCase{"At10FpsDoubleSpeedHitsTheCap", 1.0f / 10, 2, 10, 80, 8, 8},
        StepCase{"AtFourFpsHitsTheCap", 0.25f, 1, 4, 32, 8, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameLoopTest, ALongFrameDropsTheStepsBeyondTheCapInsteadOfCatchingUpLater) {
    int steps = 0;
    scene().CreateObject("Counter")->AddComponent<LifecycleProbe>()->onFixedUpdate = [&steps](LifecycleProbe&) { ++steps; };
    // One second is worth 50 steps, of which only the capped number runs.
    engine().Frame(1.0f);
    EXPECT_EQ(steps, Time::kMaxFixedStepsPerFrame);
    steps = 0;
    engine().Frame(0.001f);
    EXPECT_EQ(steps, 0) << "no backlog of the dropped steps";
    // Together with the 0.001 s before it this makes exactly one step, so time short of a step is
    // still kept after a capped frame.
    engine().Frame(0.019f);
    EXPECT_EQ(steps, 1);
}

TEST_F(FrameLoopTest, PausingTheTimeScaleStillRunsPerFrameUpdates) {
    int updates = 0, fixed = 0;
    auto* p = scene().CreateObject("P")->AddComponent<LifecycleProbe>();
    p->onUpdate = [&updates](LifecycleProbe&) { ++updates; };
    p->onFixedUpdate = [&fixed](LifecycleProbe&) { ++fixed; };
    engine().time().timeScale = 0;
    Frames(10, 0.02f);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(fixed, 0);
    // Exact equality holds because each frame adds zero to the clock.
    EXPECT_EQ(engine().time().time, 0);
}

}  // namespace
}  // namespace ov::test
