// The animation controller: states playing keyframed clips, bool-driven transitions, playback
// speed, switching off, and what a broken clip in a template reports.
#include <gtest/gtest.h>

#include <string>

#include "platform/CoreFixture.h"
#include "anim/Animator.h"
#include "render/SpriteRenderer.h"
#include "templates/TypeRegistry.h"

namespace ov::test {
namespace {

// A shield: "Idle" bobs the object up and down for ever, "Destroy" grows it and fades the
// child sprite "Glow" out over half a second; the bool "Destroy" moves from one to the other.
const char* kShield = R"({
  "name": "Shield",
  "components": [{"type": "Animator",
    "states": [
      {"name": "Idle", "clip": {"duration": 1, "loop": true, "tracks": [
        {"property": "position", "keys": [[0, 0, 0], [0.5, 0, 1], [1, 0, 0]]}]}},
      {"name": "Destroy", "clip": {"duration": 0.5, "tracks": [
        {"property": "scale", "keys": [[0, 1], [0.5, 2]]},
        {"target": "Glow", "property": "alpha", "keys": [[0, 1], [0.5, 0]]},
        {"property": "rotation", "keys": [[0, 0], [0.5, 90]]}]}}],
    "transitions": [{"from": "Idle", "to": "Destroy", "bool": "Destroy", "value": true}]}],
  "children": [{"name": "Glow", "components": [{"type": "SpriteRenderer", "color": [0.2, 0.4, 0.6, 1]}]}]
})";

// Keeps hold of the Shield's Animator and of the Glow child's sprite, so a test can set a bool or
// run frames and read the pose straight off the objects.
class AnimatorTest : public CoreFixture {
protected:
    // The base SetUp comes first because it makes the assets folder and the engine used below. A
    // failed ASSERT here makes GoogleTest skip the test body, so the tests use the pointers
    // unchecked.
    void SetUp() override {
        CoreFixture::SetUp();
        WriteTemplate("Shield", kShield);
        shield = templates().Instantiate("Shield", scene());
        ASSERT_NE(shield, nullptr) << Log::TakeCaptured();
        animator = shield->GetComponent<Animator>();
        glow = shield->FindChild("Glow")->GetComponent<SpriteRenderer>();
    }
    GameObject* shield = nullptr;
    Animator* animator = nullptr;
    SpriteRenderer* glow = nullptr;
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndInterpolatesItsKeys) {
    // A quarter second is halfway between the keys at 0 and 0.5 s, whose y goes from 0 to 1, hence
    // 0.5. The second frame lands exactly on the middle key.
    Frames(1, 0.25f);
    EXPECT_EQ(animator->state, "Idle");
    EXPECT_NEAR(shield->localPosition().y, 0.5f, 1e-5);
    Frames(1, 0.25f);
    EXPECT_NEAR(shield->localPosition().y, 1.0f, 1e-5);
}

TEST_F(AnimatorTest, ALoopingClipStartsOverAfterItsDuration) {
    Frames(5, 0.25f);  // 1.25 s into a 1 s loop
    // stateTime wraps with the loop instead of growing: 1.25 - 1 = 0.25, and the pose is the one
    // at 0.25 s of the first round.
    EXPECT_NEAR(animator->stateTime, 0.25f, 1e-5);
    EXPECT_NEAR(shield->localPosition().y, 0.5f, 1e-5);
}

TEST_F(AnimatorTest, SettingTheBoolMovesToTheTargetStateWhichHoldsItsLastKeys) {
    Frames(1, 0.25f);
    animator->SetBool("Destroy", true);
    // The frame that takes the transition also plays the new state for its full 0.25 s, counted
    // from 0 and not from Idle's time. That is half of the 0.5 s clip: scale 1 to 2 gives 1.5,
    // alpha 1 to 0 gives 0.5.
    Frames(1, 0.25f);
    EXPECT_EQ(animator->state, "Destroy");
    EXPECT_NEAR(shield->localScale().x, 1.5f, 1e-5);
    EXPECT_NEAR(glow->color.a, 0.5f, 1e-5);
    // Another second takes the clip well past its 0.5 s. Without "loop" it stays on its last keys
    // and reports itself finished.
    Frames(4, 0.25f);
    EXPECT_TRUE(animator->IsCurrentStateFinished());
    EXPECT_NEAR(shield->localScale().x, 2.0f, 1e-5);
    EXPECT_NEAR(shield->localScale().y, 2.0f, 1e-5);
    EXPECT_NEAR(shield->localEulerAngles().z, 90.0f, 1e-4);
    EXPECT_FLOAT_EQ(glow->color.a, 0.0f);
    // An alpha track leaves the sprite's own red, green and blue alone.
    EXPECT_FLOAT_EQ(glow->color.r, 0.2f);
    EXPECT_FLOAT_EQ(glow->color.b, 0.6f);
}

// The transition asks for the value true, so writing false leaves Idle playing. A bool that was
// never set reads as false.
TEST_F(AnimatorTest, ABoolWithTheOtherValueTakesNoTransition) {
    animator->SetBool("Destroy", false);
    Frames(3, 0.25f);
    EXPECT_EQ(animator->state, "Idle");
    EXPECT_FALSE(animator->GetBool("Missing"));
}

// expectedTime is 2 x 0.2 x speed, so speed 2 gives 0.8. The results stay below Idle's 1 s loop,
// so wrapping does not enter into it.
struct SpeedCase {
    float speed;
    float expectedTime;  // after two frames of 0.2 s
};

class AnimatorSpeedTest : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeedTest, AdvancesByGameTimeTimesSpeed) {
    animator->speed = GetParam().speed;
    Frames(2, 0.2f);
    EXPECT_NEAR(animator->stateTime, GetParam().expectedTime, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorSpeedTest,
                         ::testing::Values(SpeedCase{1, 0.4f}, SpeedCase{2, 0.8f}, SpeedCase{0, 0.0f},
                                           SpeedCase{0.5f, 0.2f}));

TEST_F(AnimatorTest, AtSpeedZeroTransitionsAreStillTakenButThePoseHolds) {
    animator->speed = 0;
    animator->SetBool("Destroy", true);
    // Speed 0 stops the state's clock but not the check of the bools: the switch happens, and
    // stateTime stays at 0, where Destroy's first scale key is 1.
    Frames(3, 0.25f);
    EXPECT_EQ(animator->state, "Destroy");
    EXPECT_FLOAT_EQ(animator->stateTime, 0.0f);
    EXPECT_NEAR(shield->localScale().x, 1.0f, 1e-6);
}

TEST_F(AnimatorTest, SwitchedOffItFreezesWhereItStands) {
    Frames(1, 0.25f);
    animator->SetEnabled(false);
    // Left on, the animator would reach 0.75 s, where y is 0.5 again on its way down; stateTime is
    // what tells a frozen clip from a running one here.
    Frames(2, 0.25f);
    EXPECT_NEAR(animator->stateTime, 0.25f, 1e-6);
    EXPECT_NEAR(shield->localPosition().y, 0.5f, 1e-5);
}

TEST_F(AnimatorTest, GameTimeScaleSlowsIt) {
    // The time scale is applied to the seconds passed to Frame: 2 x 0.25 x 0.5 = 0.25.
    engine().time().timeScale = 0.5f;
    Frames(2, 0.25f);
    EXPECT_NEAR(animator->stateTime, 0.25f, 1e-5);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndIgnoresUnknownNames) {
    animator->Play("Destroy");
    // Play switches at once, with no frame in between. An unknown name keeps the current state and
    // leaves a line in the log.
    EXPECT_EQ(animator->state, "Destroy");
    animator->Play("Nope");
    EXPECT_EQ(animator->state, "Destroy");
    EXPECT_NE(Log::TakeCaptured().find("no state \"Nope\""), std::string::npos);
}

TEST_F(AnimatorTest, AColourTrackWritesTheWholeColour) {
    // The first key has a time and three numbers, the second a time and four. The mismatch costs
    // the whole instance, not just the track.
    WriteTemplate("Blink", R"({"name": "Blink", "components": [
      {"type": "SpriteRenderer"},
      {"type": "Animator", "states": [{"name": "A", "clip": {"duration": 1, "tracks": [
        {"property": "color", "keys": [[0, 1, 0, 0], [1, 0, 0, 1, 0.5]]}]}}]}]})");
    // Keys of one track need the same number of values.
    EXPECT_EQ(templates().Instantiate("Blink", scene()), nullptr);
    EXPECT_NE(Log::TakeCaptured().find("same number of values"), std::string::npos);

    // Writing the same resource again takes effect because WriteTemplate clears the template
    // cache.
    WriteTemplate("Blink", R"({"name": "Blink", "components": [
      {"type": "SpriteRenderer"},
      {"type": "Animator", "states": [{"name": "A", "clip": {"duration": 1, "tracks": [
        {"property": "color", "keys": [[0, 1, 0, 0, 1], [1, 0, 0, 1, 0.5]]}]}}]}]})");
    GameObject* blink = templates().Instantiate("Blink", scene());
    ASSERT_NE(blink, nullptr) << Log::TakeCaptured();
    // Halfway through the 1 s clip, red 1 to 0 and blue 0 to 1 both give 0.5, and alpha 1 to 0.5
    // gives 0.75.
    Frames(1, 0.5f);
    const Color c = blink->GetComponent<SpriteRenderer>()->color;
    EXPECT_NEAR(c.r, 0.5f, 1e-5);
    EXPECT_NEAR(c.b, 0.5f, 1e-5);
    EXPECT_NEAR(c.a, 0.75f, 1e-5);
}

TEST_F(AnimatorTest, TheDriverReadsTheDataBackAsJson) {
    const TypeInfo* type = TypeRegistry::Instance().Find("Animator");
    ASSERT_NE(type, nullptr);
    // The field is written as JSON text, so a string comes back with its quotes. No frame has run
    // yet: the first state is current from the start.
    EXPECT_EQ(type->FindField("state")->write(*animator), "\"Idle\"");
    const std::string transitions = type->FindField("transitions")->write(*animator);
    EXPECT_EQ(transitions, R"([{"from":"Idle","to":"Destroy","bool":"Destroy","value":true}])");
    const std::string states = type->FindField("states")->write(*animator);
    EXPECT_NE(states.find(R"("property":"alpha","keys":[[0,1],[0.5,0]])"), std::string::npos) << states;
}

struct BrokenCase {
    const char* what;
    const char* animator;  // the Animator component's JSON
    const char* message;   // part of the log line
};

class AnimatorBrokenTest : public CoreFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(AnimatorBrokenTest, ABrokenClipYieldsNoInstanceAndOneLineNamingThePlace) {
    WriteTemplate("Bad", std::string(R"({"name": "Bad", "components": [)") + GetParam().animator + "]}");
    EXPECT_EQ(templates().Instantiate("Bad", scene()), nullptr) << GetParam().what;
    const std::string log = Log::TakeCaptured();
    // One mistake must give one line, without follow-up errors. The count can be exact because
    // CoreFixture's SetUp empties the captured log after building the engine.
    EXPECT_EQ(LineCount(log), 1) << log;
    EXPECT_NE(log.find(GetParam().message), std::string::npos) << log;
    EXPECT_NE(log.find("Bad"), std::string::npos) << log;
}

// In "too few values" the key [0, 1] is time 0 plus one number, while position takes two or three.
// In "keys out of order" the times go from 0.5 s back to 0.2 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorBrokenTest,
    ::testing::Values(
        BrokenCase{"unknown property",
                   R"({"type": "Animator", "states": [{"name": "A", "clip": {"tracks": [
                        {"property": "size", "keys": [[0, 1]]}]}}]})",
                   "expected one of position, rotation, scale, color, alpha"},
        BrokenCase{"keys out of order",
                   R"({"type": "Animator", "states": [{"name": "A", "clip": {"tracks": [
                        {"property": "scale", "keys": [[0.5, 1], [0.2, 2]]}]}}]})",
                   "ascending"},
        BrokenCase{"too few values",
                   R"({"type": "Animator", "states": [{"name": "A", "clip": {"tracks": [
                        {"property": "position", "keys": [[0, 1]]}]}}]})",
                   "expected a key [t, 2 to 3 numbers] for position"},
        BrokenCase{"zero duration",
                   R"({"type": "Animator", "states": [{"name": "A", "clip": {"duration": 0}}]})",
                   "duration above 0"},
        BrokenCase{"misspelt key", R"({"type": "Animator", "states": [{"name": "A", "clipp": {}}]})",
                   "unknown key \"clipp\" in a state"},
        BrokenCase{"transition without a bool", R"({"type": "Animator", "transitions": [{"to": "A"}]})",
                   "missing \"bool\""},
        BrokenCase{"state without a name", R"({"type": "Animator", "states": [{"clip": {}}]})",
                   "missing \"name\""}));

// Unlike a broken clip, a wrong target name does not cost the instance: it is logged before any
// frame runs, and setting the bool then leaves Idle playing.
TEST_F(AnimatorTest, ATransitionToAnUnknownStateIsReportedOnceAndNeverTaken) {
    WriteTemplate("Typo", R"({"name": "Typo", "components": [{"type": "Animator",
      "states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Destory", "bool": "Destroy"}]}]})");
    GameObject* o = templates().Instantiate("Typo", scene());
    ASSERT_NE(o, nullptr);
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(LineCount(log), 1) << log;
    EXPECT_NE(log.find("unknown state \"Destory\""), std::string::npos) << log;
    auto* a = o->GetComponent<Animator>();
    a->SetBool("Destroy", true);
    Frames(2, 0.1f);
    EXPECT_EQ(a->state, "Idle");
}

TEST_F(AnimatorTest, AMissingTargetIsReportedOnceAndTheOtherTracksStillPlay) {
    WriteTemplate("Lost", R"({"name": "Lost", "components": [{"type": "Animator",
      "states": [{"name": "A", "clip": {"duration": 1, "tracks": [
        {"target": "Gone", "property": "scale", "keys": [[0, 3]]},
        {"property": "rotation", "keys": [[0, 0], [1, 10]]}]}}]}]})");
    GameObject* o = templates().Instantiate("Lost", scene());
    ASSERT_NE(o, nullptr);
    // Four frames give the missing target four chances to be reported, yet one line is expected.
    // They add up to 1 s, the time of the last rotation key, hence 10 degrees.
    Frames(4, 0.25f);
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(LineCount(log), 1) << log;
    EXPECT_NEAR(o->localEulerAngles().z, 10.0f, 1e-4);
}

TEST_F(AnimatorTest, AnAnyStateTransitionLeavesWhicheverStateIsPlaying) {
    WriteTemplate("Any", R"({"name": "Any", "components": [{"type": "Animator",
      "states": [{"name": "A"}, {"name": "B"}, {"name": "Dead"}],
      "transitions": [{"from": "*", "to": "Dead", "bool": "Die"}]}]})");
    GameObject* o = templates().Instantiate("Any", scene());
    ASSERT_NE(o, nullptr) << Log::TakeCaptured();
    auto* a = o->GetComponent<Animator>();
    // Starting from B shows that "*" matches a state other than the first. The transition names no
    // "value", and setting the bool to true is enough to take it.
    a->Play("B");
    a->SetBool("Die", true);
    Frames(1, 0.1f);
    EXPECT_EQ(a->state, "Dead");
    // The bool is still true, but "*" must not enter Dead again: a restart would leave stateTime
    // at 0.1, while 0.2 shows that it ran on.
    Frames(1, 0.1f);
    EXPECT_EQ(a->state, "Dead");
    EXPECT_NEAR(a->stateTime, 0.2f, 1e-5);
}

}  // namespace
}  // namespace ov::test
