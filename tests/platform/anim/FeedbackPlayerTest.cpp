// Feedback sequences: each part at its delay, the flash back to the sprite's own colour, the
// shake back to where it started, stopping, and what bad data reports.
#include <gtest/gtest.h>

#include "platform/CoreFixture.h"
#include "anim/FeedbackPlayer.h"
#include "render/SpriteRenderer.h"
#include "services/Haptics.h"

namespace ov::test {
namespace {

// The shake runs to 0.3 s, the flash to 0.2 s, and the haptic waits until 0.5 s. Cam stands away
// from the origin and Body is blue, so a return to the start cannot be mistaken for a reset to
// zero or white.
const char* kDeath = R"({
  "name": "Flyer",
  "components": [{"type": "FeedbackPlayer", "feedbacks": [
    {"type": "CameraShake", "target": "Cam", "duration": 0.3, "strength": [0.5, 0.5]},
    {"type": "Flash", "sprite": "Body", "color": [1, 0, 0, 1], "duration": 0.2},
    {"type": "Haptic", "pattern": "Failure", "delay": 0.5}]}],
  "children": [
    {"name": "Cam", "transform": {"position": [1, 2, -10]}},
    {"name": "Body", "components": [{"type": "SpriteRenderer", "color": [0, 0, 1, 1]}]}]
})";

class FeedbackPlayerTest : public CoreFixture {
protected:
    // CoreFixture's SetUp calls this while it builds the engine, whose default is no subsystems;
    // the Find in SetUp below relies on Haptics being named here.
    EngineParts Parts() const override { return {EnginePart::Haptics}; }
    void SetUp() override {
        CoreFixture::SetUp();
        haptics = engine().Find<Haptics>();
        WriteTemplate("Flyer", kDeath);
        flyer = templates().Instantiate("Flyer", scene());
        ASSERT_NE(flyer, nullptr) << Log::TakeCaptured();
        player = flyer->GetComponent<FeedbackPlayer>();
        cam = flyer->FindChild("Cam");
        body = flyer->FindChild("Body")->GetComponent<SpriteRenderer>();
    }
    Haptics* haptics = nullptr;
    GameObject* flyer = nullptr;
    FeedbackPlayer* player = nullptr;
    GameObject* cam = nullptr;
    SpriteRenderer* body = nullptr;
};

TEST_F(FeedbackPlayerTest, PlaysEachPartAtItsDelayAndPutsEverythingBack) {
    player->PlayFeedbacks();
    // Parts without a delay start inside PlayFeedbacks, so the sprite is red before a frame has
    // run.
    EXPECT_EQ(body->color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(player->IsPlaying());
    // 10 x 0.02 = 0.2 s: the shake has 0.1 s left and the haptic is still 0.3 s away.
    Frames(10, 0.02f);
    EXPECT_TRUE(haptics->Played().empty());
    const Vec3 shaken = cam->localPosition();
    EXPECT_FALSE(shaken == (Vec3{1, 2, -10}));
    Frames(20, 0.02f);  // 0.6 s: shake and flash over, haptic played
    EXPECT_EQ(cam->localPosition(), (Vec3{1, 2, -10}));
    EXPECT_EQ(body->color, (Color{0, 0, 1, 1}));
    ASSERT_EQ(haptics->Played().size(), 1u);
    EXPECT_EQ(haptics->Played()[0].pattern, HapticPattern::Failure);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->PlayCount(), 1);
}

TEST_F(FeedbackPlayerTest, StopEndsPendingPartsAndRestoresTheSprite) {
    player->PlayFeedbacks();
    Frames(2, 0.02f);
    // At 0.04 s the shake and the flash are under way and the haptic is pending. Stopping restores
    // position and colour at once, and the 0.8 s that follow pass the haptic's 0.5 s without it
    // playing.
    player->StopFeedbacks();
    EXPECT_EQ(body->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(cam->localPosition(), (Vec3{1, 2, -10}));
    Frames(40, 0.02f);
    EXPECT_TRUE(haptics->Played().empty());
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(FeedbackPlayerTest, DestroyingThePlayerDropsItsDelayedParts) {
    player->PlayFeedbacks();
    // After this the flyer, player, cam and body pointers must not be used. haptics comes from the
    // engine, not the flyer, so it can still be asked whether the delayed part went off.
    scene().Destroy(flyer);
    Frames(40, 0.02f);
    EXPECT_TRUE(haptics->Played().empty());
}

TEST_F(FeedbackPlayerTest, AnEmptySequencePlaysNothing) {
    player->feedbacks.clear();
    player->PlayFeedbacks();
    EXPECT_FALSE(player->IsPlaying());
    // PlayCount counts calls of PlayFeedbacks, not parts played: an empty list still gives 1.
    EXPECT_EQ(player->PlayCount(), 1);
}

struct BadFeedback {
    const char* json;
    const char* message;
};

class FeedbackBrokenTest : public CoreFixture, public ::testing::WithParamInterface<BadFeedback> {};

TEST_P(FeedbackBrokenTest, BadDataYieldsNoInstanceAndOneLine) {
    WriteTemplate("Bad", std::string(R"({"name": "Bad", "components": [{"type": "FeedbackPlayer", "feedbacks": [)") +
                             GetParam().json + "]}]}");
    EXPECT_EQ(templates().Instantiate("Bad", scene()), nullptr);
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(LineCount(log), 1) << log;
    EXPECT_NE(log.find(GetParam().message), std::string::npos) << log;
}

// The cases about the negative delay and the extra key carry a "group", so that a missing group is
// not what gets reported.
INSTANTIATE_TEST_SUITE_P(Cases, FeedbackBrokenTest,
                         ::testing::Values(BadFeedback{R"({"type": "Boom"})", "expected one of CameraShake"},
                                           BadFeedback{R"({"type": "Sound"})", "needs a \"group\""},
                                           BadFeedback{R"({"type": "Flash"})", "needs a \"sprite\""},
                                           BadFeedback{R"({"type": "Sound", "group": "x", "delay": -1})",
                                                       "must not be negative"},
                                           BadFeedback{R"({"type": "Haptic", "pattern": "Buzz"})",
                                                       "expected a haptic pattern"},
                                           BadFeedback{R"({"type": "Sound", "group": "x", "sound": "y"})",
                                                       "a feedback takes only"}));

}  // namespace
}  // namespace ov::test
