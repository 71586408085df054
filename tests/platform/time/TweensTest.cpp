/*
 * Drives tweens and shakes with a hand-moved clock: a test sets a start value, starts a tween,
 * runs frames and compares the property with an exact or near value. A frame advances the clock
 * and then ticks the tweens with its time, so progress depends only on the frames a test runs. A
 * table of lambdas puts six tween kinds through the same three tests, while the curve tests call
 * the easing functions without a fixture. The shake tests look at the offset from the start frame
 * by frame and at the value left when the shake ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "time/Easing.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "time/Tweens.h"

namespace ov {
namespace {

// Members are built in the order they are declared, so clock has to stay above tweens, which takes
// its time when built. go points to an object made in scene, so a test that destroys and flushes
// it needs a new one before it goes on.
class TweensTest : public ::testing::Test {
public:  // the kind table below reaches in from lambdas
    void SetUp() override {
        // Empties the captured log, so a test that searches it finds just its own messages.
        Log::TakeCaptured();
        go = scene.CreateObject("Target");
    }

    // The clock moves before the tick, so a tween started between two frames has progressed by a
    // whole dt at its first tick. That is why ten frames of 0.1 s finish a tween of 1 s.
    void Frame(float dt = 0.1f) {
        clock.Advance(dt);
        tweens.Tick(clock.time);
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    test::ManualClock clock;
    Tweens tweens{clock.time};
    Scene scene;
    GameObject* go = nullptr;
    // Values behind getters and setters, as a widget would hold them.
    float value = 0;
    Vec2 anchored{};
    Color color{};
};

// Start and end values chosen so that from + (to - from) * 1 misses the end in float.
struct KindCase {
    const char* name;
    // Writes the start value before it starts the tween, because an earlier run on the same
    // fixture leaves the property at its end.
    std::function<TweenHandle(TweensTest&, const TweenOptions&)> start;
    // Compares with == and no tolerance, so an end value that is one rounding step off fails.
    std::function<bool(TweensTest&)> atEnd;
};

class TweenKinds : public TweensTest {
protected:
    // Being static, the table has no this, so each lambda gets the fixture as an argument. The
    // getters and setters hold a reference to that fixture, which outlives them because tweens is
    // one of its members.
    static std::vector<KindCase> Cases() {
        return {
            {"MoveTo",
             [](TweensTest& t, const TweenOptions& o) {
                 t.go->SetPosition({-2.5f, 0.7f, 3});
                 return t.tweens.MoveTo(t.go, {0.1f, 0.1f, 3}, 1, o);
             },
             [](TweensTest& t) { return t.go->Position() == Vec3{0.1f, 0.1f, 3}; }},
            {"LocalMoveTo",
             [](TweensTest& t, const TweenOptions& o) {
                 t.go->SetLocalPosition({-2.5f, 0.7f, 0});
                 return t.tweens.LocalMoveTo(t.go, {0.1f, 0.1f, 1}, 1, o);
             },
             [](TweensTest& t) { return t.go->localPosition() == Vec3{0.1f, 0.1f, 1}; }},
            {"FloatTo",
             [](TweensTest& t, const TweenOptions& o) {
                 // The distance from -2.5 to 0.1f is rounded to the coarser float spacing near
                 // 2.6, so adding it back to -2.5 does not give 0.1f. A tween passes only if it
                 // writes the end value itself at the end.
                 t.value = -2.5f;
                 return t.tweens.FloatTo(
                     t.go, [&t] { return t.value; }, [&t](float v) { t.value = v; }, 0.1f, 1, o);
             },
             [](TweensTest& t) { return t.value == 0.1f; }},
            {"Vec2To",
             [](TweensTest& t, const TweenOptions& o) {
                 t.anchored = {-2.5f, 0.7f};
                 return t.tweens.Vec2To(
                     t.go, [&t] { return t.anchored; }, [&t](Vec2 v) { t.anchored = v; }, {0.1f, 0.1f}, 1, o);
             },
             [](TweensTest& t) { return t.anchored == Vec2{0.1f, 0.1f}; }},
            {"Vec3To",
             [](TweensTest& t, const TweenOptions& o) {
                 t.go->SetLocalScale({-2.5f, 0.7f, 1});
                 return t.tweens.Vec3To(
                     t.go, [&t] { return t.go->localScale(); }, [&t](Vec3 v) { t.go->SetLocalScale(v); },
                     {0.1f, 0.1f, 1}, 1, o);
             },
             [](TweensTest& t) { return t.go->localScale() == Vec3{0.1f, 0.1f, 1}; }},
            {"AlphaTo",
             [](TweensTest& t, const TweenOptions& o) {
                 // The four channels all differ, and the end check compares the whole color, so a
                 // tween that touched red, green or blue would fail here too.
                 t.color = {0.2f, 0.4f, 0.6f, 0.7f};
                 return t.tweens.AlphaTo(
                     t.go, [&t] { return t.color; }, [&t](Color c) { t.color = c; }, 0.1f, 1, o);
             },
             [](TweensTest& t) { return t.color == Color{0.2f, 0.4f, 0.6f, 0.1f}; }},
        };
    }
};

TEST_F(TweenKinds, EveryKindEndsExactlyOnItsEndValueWithEveryEase) {
    for (const KindCase& kind : Cases()) {
        for (int e = 0; e < kEaseCount; ++e) {
            const Ease ease = static_cast<Ease>(e);
            SCOPED_TRACE(std::string(kind.name) + " " + std::string(EaseName(ease)));
            int completed = 0;
            TweenHandle h = kind.start(*this, {.ease = ease, .onComplete = [&] { ++completed; }});
            // Nine frames put the tween of 1 s at about 0.9, where no curve may show the end value
            // yet; the tenth frame has to bring it.
            Frames(9);
            EXPECT_FALSE(kind.atEnd(*this));
            EXPECT_TRUE(tweens.IsActive(h));
            Frame();
            EXPECT_TRUE(kind.atEnd(*this));
            EXPECT_EQ(completed, 1);
            EXPECT_FALSE(tweens.IsActive(h));
            // Further frames show that a finished tween does not report its completion again.
            Frames(3);
            EXPECT_EQ(completed, 1);
        }
    }
}

TEST_F(TweenKinds, KillWithCompleteJumpsToTheEndAndCallsCompletionOnce) {
    for (const KindCase& kind : Cases()) {
        SCOPED_TRACE(kind.name);
        int completed = 0;
        TweenHandle h = kind.start(*this, {.onComplete = [&] { ++completed; }});
        // At about 0.2 of the way the end value can only come from the kill, not from normal
        // progress.
        Frames(2);
        tweens.Kill(h, true);
        EXPECT_TRUE(kind.atEnd(*this));
        EXPECT_EQ(completed, 1);
        // The handle has ended by now, so this kill must do nothing. The ten frames after it run
        // past the moment when the tween would have ended by itself.
        tweens.Kill(h, true);
        Frames(10);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenKinds, DestroyedTargetEndsTheTweenWithoutWritesOrCompletion) {
    for (const KindCase& kind : Cases()) {
        SCOPED_TRACE(kind.name);
        int completed = 0;
        TweenHandle h = kind.start(*this, {.onComplete = [&] { ++completed; }});
        Frames(3);
        // All the properties are recorded for each kind, though a kind moves just one of them, so
        // the same checks serve the whole table.
        const Vec3 position = go->localPosition();
        const Vec3 scale = go->localScale();
        const float v = value;
        const Vec2 a = anchored;
        const Color c = color;
        // Destroy alone already makes the tween inactive, before any tick. The object can still be
        // read until FlushDestroyed, which the comparisons below rely on.
        scene.Destroy(go);
        EXPECT_FALSE(tweens.IsActive(h));
        Frames(10);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(go->localPosition(), position);
        EXPECT_EQ(go->localScale(), scale);
        EXPECT_EQ(value, v);
        EXPECT_EQ(anchored, a);
        EXPECT_EQ(color, c);
        // After the flush the old pointer may not be used, so the next tick must manage without
        // the target. go then gets a new object for the next kind.
        scene.FlushDestroyed();
        Frame();
        EXPECT_EQ(tweens.ActiveCount(), 0u);
        go = scene.CreateObject("Target");
    }
}

// One known point of a curve: at progress t it has the value expected, within 1e-5.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

TEST(Easing, CurvesPassThroughTheirKnownPoints) {
    // The values follow from the formulas: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. The InOut curves are symmetric about their
    // middle, so they pass through 0.5 at 0.5.
    const EasePoint points[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},  {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)}, {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutQuart, 0.5f, 0.5f},    {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},    {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const EasePoint& p : points)
        EXPECT_NEAR(ApplyEase(p.ease, p.t), p.expected, 1e-5f) << EaseName(p.ease) << " at " << p.t;
}

TEST(Easing, EveryCurveIsExactlyZeroAtTheStartAndOneAtTheEnd) {
    for (int e = 0; e < kEaseCount; ++e) {
        const Ease ease = static_cast<Ease>(e);
        SCOPED_TRACE(std::string(EaseName(ease)));
        // The ends are compared exactly, since a tween relies on them to land on its end value.
        EXPECT_EQ(ApplyEase(ease, 0), 0.0f);
        EXPECT_EQ(ApplyEase(ease, 1), 1.0f);
        // Progress outside 0 to 1 is held at the nearer end, also for curves that would run on
        // beyond it.
        EXPECT_EQ(ApplyEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(ApplyEase(ease, 1.5f), 1.0f);
        // NaN compares false with both ends, so its result has to be pinned as well: it counts as
        // the start.
        EXPECT_EQ(ApplyEase(ease, std::nanf("")), 0.0f);
        // Near the ends the curves meet the pinned values instead of jumping to them.
        EXPECT_NEAR(ApplyEase(ease, 1e-4f), 0.0f, 0.01f);
        EXPECT_NEAR(ApplyEase(ease, 1 - 1e-4f), 1.0f, 0.01f);
        // Each name must parse back to its own curve, which also shows that no two curves share a
        // name.
        EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    }
    // Names are matched with their exact case, and an unknown one gives no value rather than a
    // default curve.
    EXPECT_EQ(ParseEase("outquad"), std::nullopt);
}

// Under these curves a property passes beyond its end or starts by moving backwards, so a setter
// may get values outside the span between start and end.
TEST(Easing, BackCurvesLeaveTheUnitRange) {
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.6f), 1.0f);
    EXPECT_LT(ApplyEase(Ease::InBack, 0.3f), 0.0f);
}

TEST_F(TweensTest, DefaultEaseIsOutQuad) {
    EXPECT_EQ(TweenOptions{}.ease, Ease::OutQuad);
    tweens.FloatTo(
        go, [&] { return value; }, [&](float v) { value = v; }, 1, 1);
    // Half way, OutQuad gives 1 - 0.5 * 0.5 = 0.75, while a linear tween would stand at 0.5.
    Frames(5);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweensTest, DelayedTweenReadsItsStartValueWhenTheDelayIsOver) {
    value = 1;
    int sets = 0;
    TweenHandle h = tweens.FloatTo(
        go, [&] { return value; },
        [&](float v) {
            value = v;
            ++sets;
        },
        0, 1, {.ease = Ease::Linear, .delay = 0.5f});
    // At 0.3 s the delay of 0.5 s is still running: the tween counts as active but must not call
    // its setter.
    Frames(3);
    EXPECT_EQ(sets, 0);
    EXPECT_TRUE(tweens.IsActive(h));
    value = 10;  // moved by something else while the tween waits
    Frames(2);
    EXPECT_EQ(value, 10.0f);  // started at 0.5 s: progress 0
    // Now 0.5 s into the tween itself, linear from 10 to 0 gives 5. Had the start value been read
    // when the tween was created, it would be 0.5.
    Frames(5);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Frames(5);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tweens.IsActive(h));
}

TEST_F(TweensTest, TweenOfADestroyedObjectEndsSilentlyDuringItsDelay) {
    int completed = 0, sets = 0;
    tweens.FloatTo(
        go, [&] { return value; }, [&](float) { ++sets; }, 1, 1,
        {.delay = 0.5f, .onComplete = [&] { ++completed; }});
    Frame();
    scene.Destroy(go);
    // The frames run well past delay and duration together, 1.5 s, so a tween that was still
    // waiting would have shown itself.
    Frames(20);
    EXPECT_EQ(sets, 0);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweensTest, KillLeavesTheValueWhereItStands) {
    int completed = 0;
    TweenHandle h = tweens.LocalMoveTo(go, {10, 0, 0}, 1, {.ease = Ease::Linear, .onComplete = [&] { ++completed; }});
    // Linear progress of 0.3 towards 10 leaves x at 3, and the ten frames after the kill must not
    // change that.
    Frames(3);
    tweens.Kill(h);
    // Killing an ended tween again, or a null handle, is allowed and does nothing.
    tweens.Kill(h);
    tweens.Kill(TweenHandle{});
    Frames(10);
    EXPECT_NEAR(go->localPosition().x, 3.0f, 1e-4f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tweens.IsActive(h));
}

TEST_F(TweensTest, SecondTweenOfTheSamePropertyRunsBesideTheFirstAndWritesLast) {
    int completed = 0;
    TweenHandle first = tweens.LocalMoveTo(go, {10, 0, 0}, 1, {.onComplete = [&] { ++completed; }});
    // The first tween is at 0.2 s when the second starts, so the second ends at 0.7 s and the
    // first at 1 s.
    Frames(2);
    TweenHandle second = tweens.LocalMoveTo(go, {-4, 0, 0}, 0.5f, {.onComplete = [&] { ++completed; }});
    EXPECT_TRUE(tweens.IsActive(first));
    // Both tweens wrote x in this last tick. It reads -4 because the later one is written after
    // the earlier one.
    Frames(5);
    EXPECT_EQ(go->localPosition().x, -4.0f);
    EXPECT_FALSE(tweens.IsActive(second));
    EXPECT_TRUE(tweens.IsActive(first));
    // With the second gone, the first writes alone and takes x to its own end. Starting a tween
    // does not replace a running one, so a caller who wants that has to kill the old one.
    Frames(3);
    EXPECT_EQ(go->localPosition().x, 10.0f);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweensTest, KillTweensOfEndsOnlyTheTweensOfThatObject) {
    GameObject* other = scene.CreateObject("Other");
    int completed = 0;
    tweens.LocalMoveTo(go, {1, 0, 0}, 1, {.onComplete = [&] { ++completed; }});
    tweens.ShakeRotation(go, 1, {5, 5, 5}, {.onComplete = [&] { ++completed; }});
    TweenHandle kept = tweens.LocalMoveTo(other, {1, 0, 0}, 1);
    Frame();
    // Completing puts each tween in its final state: the move lands on its end, while the shake
    // goes back to the rotation it started from. The result counts the tweens ended.
    EXPECT_EQ(tweens.KillTweensOf(go, true), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(go->localPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(go->localEulerAngles(), Vec3{});
    EXPECT_TRUE(tweens.IsActive(kept));
    // With nothing left to end the count is 0, and a null object is accepted in the same way.
    EXPECT_EQ(tweens.KillTweensOf(go), 0);
    EXPECT_EQ(tweens.KillTweensOf(nullptr), 0);
}

TEST_F(TweensTest, TweenStartedByACompletionBeginsWithTheNextFrame) {
    tweens.FloatTo(
        go, [&] { return value; }, [&](float v) { value = v; }, 1, 0.1f,
        {.onComplete = [&] {
            tweens.LocalMoveTo(go, {2, 0, 0}, 0.2f, {.ease = Ease::Linear});
        }});
    // The first tween lasts a single frame, so its completion starts the move from inside Tick.
    // The move has not progressed in that tick, and x is still 0.
    Frame();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(go->localPosition().x, 0.0f);
    // One frame of 0.1 s is half of the 0.2 s, which puts x at 1 on the way to 2.
    Frame();
    EXPECT_NEAR(go->localPosition().x, 1.0f, 1e-5f);
    Frame();
    EXPECT_EQ(go->localPosition().x, 2.0f);
}

TEST_F(TweensTest, CompletionThatDestroysItsObjectAndKillsAllIsSafe) {
    GameObject* toast = scene.CreateObject("Toast");
    int sets = 0;
    // The completion runs inside Tick and removes both its own target and the whole set of tweens,
    // so after the call Tick may rely on neither of them.
    tweens.LocalMoveTo(toast, {0, 300, 0}, 0.2f, {.onComplete = [&] {
        scene.Destroy(toast);
        scene.FlushDestroyed();
        tweens.KillAll();
    }});
    tweens.FloatTo(
        go, [&] { return value; }, [&](float) { ++sets; }, 1, 5);
    Frames(2);
    // The second tween lasts 5 s and would go on raising the count if KillAll had missed it.
    const int before = sets;
    Frames(3);
    EXPECT_EQ(sets, before);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweensTest, UnscaledTweenMovesWhileTheGameClockStands) {
    // A scale of 0 stops scaled time only. The clock's unscaled time still advances with each
    // frame, and that is what the first tween follows.
    clock.time.timeScale = 0;
    tweens.LocalMoveTo(go, {1, 0, 0}, 1, {.unscaled = true});
    GameObject* other = scene.CreateObject("Other");
    tweens.LocalMoveTo(other, {1, 0, 0}, 1);
    Frames(10);
    EXPECT_EQ(go->localPosition().x, 1.0f);
    EXPECT_EQ(other->localPosition().x, 0.0f);
}

TEST_F(TweensTest, MissingTargetOrAccessorIsLoggedAndStartsNothing) {
    EXPECT_TRUE(tweens.MoveTo(nullptr, {}, 1).IsNull());
    EXPECT_TRUE(tweens.ShakePosition(nullptr, 1, {1, 1, 1}).IsNull());
    // Without a getter there is no start value to read, so this is refused like a missing target.
    EXPECT_TRUE(tweens.FloatTo(go, nullptr, [](float) {}, 1, 1).IsNull());
    // Taking the log empties it, so it is taken once and searched for all three messages.
    const std::string log = Log::TakeCaptured();
    EXPECT_NE(log.find("Tweens::MoveTo"), std::string::npos) << log;
    EXPECT_NE(log.find("Tweens::ShakePosition"), std::string::npos) << log;
    EXPECT_NE(log.find("Tweens::FloatTo"), std::string::npos) << log;
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweensTest, NegativeDurationIsLoggedAndEndsAtTheFirstFrame) {
    TweenHandle h = tweens.LocalMoveTo(go, {3, 0, 0}, -1);
    // Checked before any frame runs, so the message has to come from starting the tween. The tween
    // still starts, and its first tick writes the end value.
    EXPECT_NE(Log::TakeCaptured().find("duration"), std::string::npos);
    Frame();
    EXPECT_EQ(go->localPosition().x, 3.0f);
    EXPECT_FALSE(tweens.IsActive(h));
}

// Shakes.

struct ShakeCase {
    const char* name;
    bool rotation;
    Vec3 start;
    float duration;
    Vec3 strength;
    ShakeOptions options;
};

// Some axes have zero strength on purpose: they may not move beyond the rounding tolerance, even
// from a start other than 0.
std::vector<ShakeCase> ShakeCases() {
    return {
        {"HUD slider rotation", true, {0, 0, 0}, 0.3f, {10, 10, 10}, {.vibrato = 10, .randomness = 6, .fadeOut = false}},
        {"HUD slider position", false, {40, -20, 0}, 0.3f, {10, 10, 10}, {.vibrato = 10, .randomness = 3}},
        {"flat position", false, {1.5f, 2, 7}, 1.0f, {4, 2, 0}, {}},
        {"wide turns", true, {0, 0, 30}, 2.0f, {0, 0, 15}, {.vibrato = 20, .randomness = 180}},
    };
}

TEST_F(TweensTest, ShakeStaysWithinItsStrengthAndReturnsToItsStart) {
    for (const ShakeCase& c : ShakeCases()) {
        SCOPED_TRACE(c.name);
        // Bound before the start is written and read again after each frame. This works only while
        // both getters return references to the stored vectors, since a copy would keep the old
        // value.
        const Vec3& property = c.rotation ? go->localEulerAngles() : go->localPosition();
        if (c.rotation) {
            go->SetLocalEulerAngles(c.start);
        } else {
            go->SetLocalPosition(c.start);
        }
        int completed = 0;
        // The table entry is const, so the options are copied before they get a callback that
        // counts for this case alone.
        ShakeOptions options = c.options;
        options.onComplete = [&] { ++completed; };
        TweenHandle h = c.rotation ? tweens.ShakeRotation(go, c.duration, c.strength, options)
                                   : tweens.ShakePosition(go, c.duration, c.strength, options);
        Vec3 reach{};
        const float dt = 1.0f / 120.0f;
        // The guard ends the loop if the shake never does, and the completion count below then
        // fails instead of the test hanging.
        for (int guard = 0; guard < 10000 && tweens.IsActive(h); ++guard) {
            Frame(dt);
            const Vec3 off = property - c.start;
            EXPECT_LE(std::abs(off.x), c.strength.x + 1e-4f);
            EXPECT_LE(std::abs(off.y), c.strength.y + 1e-4f);
            EXPECT_LE(std::abs(off.z), c.strength.z + 1e-4f);
            reach = {std::max(reach.x, std::abs(off.x)), std::max(reach.y, std::abs(off.y)),
                     std::max(reach.z, std::abs(off.z))};
        }
        EXPECT_EQ(property, c.start);
        EXPECT_EQ(completed, 1);
        // It did shake: some axis went well out.
        EXPECT_GT(std::max({reach.x / std::max(c.strength.x, 1e-6f), reach.y / std::max(c.strength.y, 1e-6f),
                            reach.z / std::max(c.strength.z, 1e-6f)}),
                  0.3f);
    }
}

TEST_F(TweensTest, FadingShakeShrinksTowardsItsEndAndSteadyShakeDoesNot) {
    // 20 direction changes over 2 s: in the last tenth a fading shake keeps within a tenth of its
    // strength, a steady one still swings at full strength.
    const Vec3 strength{10, 10, 0};
    // Indexed by fade: 0 holds the steady shake's reach, 1 the fading one's.
    float lateReach[2] = {0, 0};
    for (int fade = 0; fade < 2; ++fade) {
        // The offset below is read straight from the position, so each pass has to start at the
        // origin.
        go->SetLocalPosition({});
        TweenHandle h = tweens.ShakePosition(go, 2, strength, {.fadeOut = fade == 1});
        // The clock runs on from the first pass into the second, so progress is measured from
        // here.
        const double began = clock.time.time;
        for (int guard = 0; guard < 10000 && tweens.IsActive(h); ++guard) {
            Frame(0.01f);
            const double t = (clock.time.time - began) / 2;
            const Vec3 off = go->localPosition();
            if (fade == 1) {
                // The bound falls in steps, one for each direction change. At t = 0.37, t * 20 is
                // 7.4, rounded down to 7, so the bound is 10 * (1 - 7 / 20) = 6.5.
                const float bound = 10 * (1 - std::floor(static_cast<float>(t) * 20) / 20);
                EXPECT_LE(std::abs(off.x), bound + 1e-3f) << t;
                EXPECT_LE(std::abs(off.y), bound + 1e-3f) << t;
            }
            if (t >= 0.9) lateReach[fade] = std::max({lateReach[fade], std::abs(off.x), std::abs(off.y)});
        }
    }
    EXPECT_GT(lateReach[0], 5.0f);
    // From t = 0.9 on, 18 of the 20 steps are over, which leaves 10 * (1 - 18 / 20) = 1.
    EXPECT_LE(lateReach[1], 1.0f + 1e-3f);
}

TEST_F(TweensTest, SnappedShakeWritesWholeUnits) {
    go->SetLocalPosition({3, -2, 0});
    TweenHandle h = tweens.ShakePosition(go, 1, {6, 6, 0}, {.snapping = true});
    // A shake that never left its start would also pass the whole number checks, so movement is
    // required separately.
    bool moved = false;
    for (int guard = 0; guard < 10000 && tweens.IsActive(h); ++guard) {
        Frame(1.0f / 60.0f);
        const Vec3 p = go->localPosition();
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        moved = moved || !(p == Vec3{3, -2, 0});
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(go->localPosition(), (Vec3{3, -2, 0}));
}

TEST_F(TweensTest, ShakesRepeatExactlyAcrossInstances) {
    // Each run has its own clock, tweens and object, so equal paths mean that the random turns
    // depend on no state carried from one instance to the next.
    auto path = [](Scene& scene) {
        test::ManualClock clock;
        Tweens tweens{clock.time};
        GameObject* o = scene.CreateObject("Shaken");
        tweens.ShakeRotation(o, 0.5f, {10, 10, 10});
        tweens.ShakePosition(o, 0.5f, {3, 3, 0}, {.randomness = 45});
        std::vector<Vec3> out;
        // 70 frames of 1/120 s are about 0.58 s, so the recording also covers the end of both
        // shakes.
        for (int i = 0; i < 70; ++i) {
            clock.Advance(1.0f / 120.0f);
            tweens.Tick(clock.time);
            out.push_back(o->localEulerAngles());
            out.push_back(o->localPosition());
        }
        return out;
    };
    const std::vector<Vec3> a = path(scene);
    const std::vector<Vec3> b = path(scene);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
    // Two shakes that wrote nothing would be equal as well, so some value has to differ from zero.
    EXPECT_FALSE(std::all_of(a.begin(), a.end(), [](Vec3 v) { return v == Vec3{}; }));
}

TEST_F(TweensTest, DelayedShakeStartsFromTheValueAtItsStart) {
    go->SetLocalEulerAngles({0, 0, 5});
    TweenHandle h = tweens.ShakeRotation(go, 0.5f, {0, 0, 10}, {.delay = 0.3f});
    Frames(2);
    // Written at 0.2 s, within the delay. A shake that had read its start when created would swing
    // around 5 and break the limit of 10 around 45.
    go->SetLocalEulerAngles({0, 0, 45});
    for (int guard = 0; guard < 10000 && tweens.IsActive(h); ++guard) {
        Frame(0.05f);
        EXPECT_LE(std::abs(go->localEulerAngles().z - 45), 10 + 1e-4f);
    }
    EXPECT_EQ(go->localEulerAngles(), (Vec3{0, 0, 45}));
}

}  // namespace
}  // namespace ov
