#include <gtest/gtest.h>

#include <vector>

#include "platform/CoreFixture.h"
#include "ManualClock.h"
#include "base/Log.h"
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "templates/TypeRegistry.h"
#include "time/Timers.h"

namespace ov {
namespace {

// The run timer's period: the single-precision value of 1/60.
constexpr float kSixtieth = 1.0f / 60.0f;

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override { Log::TakeCaptured(); }

    /// One frame: the clock moves, then the timers are checked, as in the engine.
    void Frame(float dt) {
        clock.Advance(dt);
        timers.Tick(clock.time);
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    test::ManualClock clock;
    Timers timers{clock.time};
};

struct OneShotCase {
    float duration;
    float dt;
    int frame;  // the first frame whose time reaches the duration
};

TEST_F(TimersTest, OneShotFiresOnceAtTheFirstFrameThatReachesItsDuration) {
    const OneShotCase cases[] = {
        {0.35f, 0.1f, 4},
        {0.3f, 0.1f, 3},  // three float tenths fall 7e-9 s short of 0.3f
        {kSixtieth, kSixtieth, 1},
        {1.0f, 1.0f / 120.0f, 120},
        {0.0f, 0.1f, 1},  // a zero delay still waits for the frame check
    };
    for (const OneShotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " dt " << c.dt);
        std::vector<int> firedAt;
        int frame = 0;
        TimerHandle h = timers.After(c.duration, [&] { firedAt.push_back(frame); });
        EXPECT_TRUE(timers.IsActive(h));
        for (frame = 1; frame <= c.frame + 20; ++frame) Frame(c.dt);
        EXPECT_EQ(firedAt, std::vector<int>{c.frame});
        EXPECT_FALSE(timers.IsActive(h));
        EXPECT_EQ(timers.ActiveCount(), 0u);
    }
}

struct RateCase {
    int fps;
    int ticksIn2s;
};

// The HUD's run timer counts with a 1/60 s period. A frame ticks at most once and the next period
// starts at that frame, so the count keeps up only where whole frames make up a sixtieth.
TEST_F(TimersTest, RepeatingTimerTicksAtMostOncePerFrameAndRestartsItsPeriodThere) {
    const RateCase cases[] = {
        {240, 120},  // every fourth frame
        {180, 120},  // every third frame: needs the tolerance, the frames sum 5e-10 s short
        {144, 96},   // two frames are short of a period, three overshoot and the rest is lost
        {120, 120},  // every second frame
        {100, 100},  // every second frame: falls behind the clock
        {60, 120},   // every frame
        {45, 90},    // once a frame, each frame longer than a period
        {30, 60},    // once a frame: half the clock
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps");
        test::ManualClock fresh;
        clock = fresh;
        int count = 0;
        TimerHandle h = timers.Every(kSixtieth, [&] { ++count; });
        Frames(2 * c.fps, 1.0f / static_cast<float>(c.fps));
        EXPECT_EQ(count, c.ticksIn2s);
        EXPECT_TRUE(timers.IsActive(h));
        timers.Cancel(h);
    }
}

TEST_F(TimersTest, RunTimerAt120FpsTicksOnEverySecondFrame) {
    std::vector<uint64_t> frames;
    timers.Every(kSixtieth, [&] { frames.push_back(clock.time.frameCount); });
    Frames(8, 1.0f / 120.0f);
    EXPECT_EQ(frames, (std::vector<uint64_t>{2, 4, 6, 8}));
}

TEST_F(TimersTest, PausedMidPeriodTimerFiresWhenTheRestOfThePeriodHasRun) {
    int fired = 0;
    TimerHandle h = timers.Every(1.0f, [&] { ++fired; });
    Frames(3, 0.1f);
    timers.Pause(h);
    EXPECT_TRUE(timers.IsPaused(h));
    EXPECT_TRUE(timers.IsActive(h));
    Frames(50, 0.1f);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(timers.Elapsed(h), 0.3f, 1e-5f);
    EXPECT_NEAR(timers.Remaining(h), 0.7f, 1e-5f);

    timers.Resume(h);
    EXPECT_FALSE(timers.IsPaused(h));
    Frames(6, 0.1f);
    EXPECT_EQ(fired, 0);
    Frame(0.1f);
    EXPECT_EQ(fired, 1);
    // The next period is a whole one again.
    Frames(9, 0.1f);
    EXPECT_EQ(fired, 1);
    Frame(0.1f);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimersTest, PauseAndResumeAreIdempotent) {
    int fired = 0;
    TimerHandle h = timers.After(0.5f, [&] { ++fired; });
    Frames(2, 0.1f);
    timers.Pause(h);
    timers.Pause(h);
    Frames(3, 0.1f);
    timers.Resume(h);
    timers.Resume(h);
    Frames(2, 0.1f);
    EXPECT_EQ(fired, 0);
    Frame(0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimersTest, ScaledTimerFollowsTheTimeScaleAndUnscaledIgnoresIt) {
    int scaled = 0, unscaled = 0;
    timers.Every(kSixtieth, [&] { ++scaled; });
    timers.Every(kSixtieth, [&] { ++unscaled; }, {.unscaled = true});
    clock.time.timeScale = 0.5f;
    Frames(120, kSixtieth);  // a second of frames at half speed: 1/120 s of game time each
    EXPECT_EQ(scaled, 60);
    EXPECT_EQ(unscaled, 120);
    clock.time.timeScale = 0;
    Frames(60, kSixtieth);
    EXPECT_EQ(scaled, 60);
    EXPECT_EQ(unscaled, 180);
}

TEST_F(TimersTest, PerFrameActionReceivesTheElapsedSecondsOfThePeriod) {
    std::vector<float> seen;
    bool done = false;
    timers.After(0.45f, [&] { done = true; }, {.onUpdate = [&](float s) { seen.push_back(s); }});
    Frames(5, 0.1f);
    ASSERT_EQ(seen.size(), 5u);
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.45f};  // the last is clamped to the period
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << i;
    EXPECT_TRUE(done);
}

TEST_F(TimersTest, CancelledTimerNeverFiresAndCancellingAgainOrTooLateDoesNothing) {
    int a = 0, b = 0;
    TimerHandle ha = timers.After(0.2f, [&] { ++a; });
    TimerHandle hb = timers.After(0.1f, [&] { ++b; });
    Frame(0.1f);
    EXPECT_EQ(b, 1);
    timers.Cancel(ha);
    timers.Cancel(ha);
    timers.Cancel(hb);  // already finished
    timers.Cancel(TimerHandle{});
    Frames(5, 0.1f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(timers.IsActive(ha));
    EXPECT_FALSE(timers.IsActive(hb));
    EXPECT_EQ(timers.Elapsed(ha), 0.0f);
    EXPECT_EQ(timers.Remaining(ha), 0.0f);
}

TEST_F(TimersTest, NullHandleIsIgnoredByEveryCall) {
    TimerHandle none;
    EXPECT_TRUE(none.IsNull());
    timers.Pause(none);
    timers.Resume(none);
    timers.Cancel(none);
    EXPECT_FALSE(timers.IsActive(none));
    EXPECT_FALSE(timers.IsPaused(none));
    EXPECT_EQ(timers.Elapsed(none), 0.0f);
    EXPECT_EQ(timers.Remaining(none), 0.0f);
}

TEST_F(TimersTest, CallbackMayCancelAnotherTimerDueInTheSameFrame) {
    int later = 0;
    TimerHandle second;
    timers.After(0.1f, [&] { timers.Cancel(second); });
    second = timers.After(0.1f, [&] { ++later; });
    Frames(3, 0.1f);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(timers.ActiveCount(), 0u);
}

TEST_F(TimersTest, RepeatingTimerMayCancelItself) {
    int ticks = 0;
    TimerHandle self;
    self = timers.Every(0.1f, [&] {
        if (++ticks == 3) timers.Cancel(self);
    });
    Frames(10, 0.1f);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timers.IsActive(self));
}

TEST_F(TimersTest, TimersStartedInsideACallbackBeginWithTheNextFrame) {
    std::vector<uint64_t> zeroAt, periodAt;
    timers.After(0.1f, [&] {
        timers.After(0, [&] { zeroAt.push_back(clock.time.frameCount); });
        timers.Every(0.1f, [&] { periodAt.push_back(clock.time.frameCount); });
    });
    Frames(4, 0.1f);
    EXPECT_EQ(zeroAt, std::vector<uint64_t>{2});
    EXPECT_EQ(periodAt, (std::vector<uint64_t>{2, 3, 4}));
}

TEST_F(TimersTest, CancelAllInsideACallbackStopsEveryTimer) {
    int others = 0;
    timers.After(0.1f, [&] { timers.CancelAll(); });
    timers.Every(0.1f, [&] { ++others; });
    Frames(3, 0.1f);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(timers.ActiveCount(), 0u);
}

TEST_F(TimersTest, DestroyedOwnerCancelsItsTimerSilently) {
    Scene scene;
    GameObject* hud = scene.CreateObject("HUD");
    int ticks = 0;
    TimerHandle h = timers.Every(0.1f, [&] { ++ticks; }, {.owner = hud});
    Frames(2, 0.1f);
    EXPECT_EQ(ticks, 2);
    scene.Destroy(hud);  // being destroyed already counts, before the end of the frame
    EXPECT_FALSE(timers.IsActive(h));
    Frame(0.1f);
    scene.FlushDestroyed();
    Frames(3, 0.1f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timers.ActiveCount(), 0u);
    timers.Pause(h);
    timers.Cancel(h);
}

TEST_F(TimersTest, CallbackThatDestroysItsOwnerIsTheLastCall) {
    Scene scene;
    GameObject* toast = scene.CreateObject("Toast");
    int ticks = 0, updates = 0;
    timers.Every(
        0.1f,
        [&] {
            ++ticks;
            scene.Destroy(toast);
            scene.FlushDestroyed();  // gone at once, not only marked
        },
        {.owner = toast, .onUpdate = [&](float) { ++updates; }});
    Frames(5, 0.1f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(timers.ActiveCount(), 0u);
}

/// A flag that lets something happen at most once in a while (a click effect, a toast).
class GateHolder : public Component {
    OV_COMPONENT(GateHolder)
public:
    bool open = true;
};

TEST_F(TimersTest, AGateIsClosedForItsSecondsAndEndsWithItsOwner) {
    Scene scene;
    GameObject* effects = scene.CreateObject("Effects");
    auto* holder = effects->AddComponent<GateHolder>();
    TimerHandle h = timers.CloseGate(holder->open, 0.25f, *holder);
    EXPECT_FALSE(holder->open);
    Frames(2, 0.1f);
    EXPECT_FALSE(holder->open);
    EXPECT_TRUE(timers.IsActive(h));
    Frame(0.1f);
    EXPECT_TRUE(holder->open);
    EXPECT_FALSE(timers.IsActive(h));

    // Closed again, and its owner goes before it opens: nothing writes to the gone flag.
    timers.CloseGate(holder->open, 0.25f, *holder);
    scene.Destroy(effects);
    scene.FlushDestroyed();
    EXPECT_EQ(timers.ActiveCount(), 0u);
    Frames(5, 0.1f);
}

TEST_F(TimersTest, DurationThatIsNotANumberIsLoggedAndTakenAsZero) {
    int fired = 0;
    timers.After(std::nanf(""), [&] { ++fired; });
    timers.Every(-1, [&] { ++fired; });
    const std::string log = Log::TakeCaptured();
    EXPECT_NE(log.find("Timers::After"), std::string::npos) << log;
    EXPECT_NE(log.find("Timers::Every"), std::string::npos) << log;
    Frame(0.1f);
    EXPECT_EQ(fired, 2);
}

// The same rules through the engine's frame loop, at its headless frame time.
class EngineTimersTest : public test::CoreFixture {};

TEST_F(EngineTimersTest, RunTimerCountsSixtiethsAtTheHeadlessFrameRate) {
    GameObject* hud = scene().CreateObject("UILevelMain");
    int count = 0;
    TimerHandle h = engine().timers().Every(kSixtieth, [&] { ++count; }, {.owner = hud});
    Frames(240);
    EXPECT_EQ(count, 120);
    scene().Destroy(hud);
    Frames(10);
    EXPECT_EQ(count, 120);
    EXPECT_FALSE(engine().timers().IsActive(h));
}

TEST_F(EngineTimersTest, ShutdownCancelsEveryTimer) {
    int fired = 0;
    engine().timers().After(1, [&] { ++fired; });
    engine().Shutdown();
    EXPECT_EQ(engine().timers().ActiveCount(), 0u);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace ov
