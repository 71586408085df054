// The hint's breath: it starts at rest, swells to 1 + amplitude at half a period with its alpha
// back at full, and is at rest again after a whole period.
#include "screens/UIPulse.h"

#include <gtest/gtest.h>

#include <memory>

#include "TempDir.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

namespace ov::test {
namespace {

class UIPulseTest : public ::testing::Test {
protected:
    void SetUp() override { engine_ = std::make_unique<Engine>(EngineConfig{dir_.path() / "data", dir_.path(), true}); }
    /// Frames of 0.1 s: with a period of 1 s, five of them are half a breath.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(0.1f);
    }
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(UIPulseTest, BreathesScaleAndTheAlphaOfItsGraphic) {
    GameObject* hint = engine_->scene().CreateObject("Hint");
    Text* text = hint->AddComponent<Text>();
    text->color.a = 0.8f;
    UIPulse* pulse = hint->AddComponent<UIPulse>();
    pulse->period = 1;
    pulse->amplitude = 0.1f;
    pulse->minAlpha = 0.5f;
    Frames(1);  // starts now
    EXPECT_NEAR(hint->localScale().x, 1.0f, 1e-4);
    EXPECT_NEAR(text->color.a, 0.4f, 1e-4) << "at rest: minAlpha of the graphic's own alpha";
    Frames(5);
    EXPECT_NEAR(hint->localScale().x, 1.1f, 1e-4);
    EXPECT_NEAR(hint->localScale().y, 1.1f, 1e-4);
    EXPECT_NEAR(text->color.a, 0.8f, 1e-4);
    Frames(5);
    EXPECT_NEAR(hint->localScale().x, 1.0f, 1e-4);
}

TEST_F(UIPulseTest, ACanvasGroupOnTheObjectFadesTheWholeHint) {
    GameObject* hint = engine_->scene().CreateObject("Hint");
    CanvasGroup* group = hint->AddComponent<CanvasGroup>();
    Text* text = hint->AddComponent<Text>();
    UIPulse* pulse = hint->AddComponent<UIPulse>();
    pulse->period = 1;
    pulse->minAlpha = 0.25f;
    Frames(1);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(text->color.a, 1.0f) << "the group fades its children; the label keeps its own alpha";
}

TEST_F(UIPulseTest, ALeftAloneHintRestsAtTheEndOfABreathAndInputWakesIt) {
    Input* input = engine_->AddSubsystem(std::make_unique<Input>(false));
    GameObject* hint = engine_->scene().CreateObject("Hint");
    hint->AddComponent<Text>();
    UIPulse* pulse = hint->AddComponent<UIPulse>();
    pulse->period = 1;
    pulse->amplitude = 0.1f;
    pulse->restAfter = 2.5f;
    Frames(1);
    Frames(27);  // 2.7 s: past restAfter, inside the third breath
    EXPECT_GT(hint->localScale().x, 1.01f) << "the breath under way runs to its end";
    EXPECT_LE(engine_->IdleWait(), 1.0 / UIPulse::kFramesPerSecond)
        << "a breathing hint keeps frames coming, at its own rate";
    Frames(4);  // 3.1 s: that breath ended at 3 s
    EXPECT_NEAR(hint->localScale().x, 1.0f, 1e-4);
    EXPECT_GT(engine_->IdleWait(), 1.0) << "a resting hint lets the loop wait for input";
    Frames(20);
    EXPECT_NEAR(hint->localScale().x, 1.0f, 1e-4) << "still resting";
    input->InjectPointerMove({10, 10});
    Frames(1);  // the move's frame starts a new breath from rest
    Frames(5);
    EXPECT_NEAR(hint->localScale().x, 1.1f, 1e-4) << "half a breath after the pointer moved";
    EXPECT_LE(engine_->IdleWait(), 1.0 / UIPulse::kFramesPerSecond);
}

}  // namespace
}  // namespace ov::test
