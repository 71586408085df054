// Checkpoints: in order and once each, sections hidden and shown, the camera and the player
// carried on, the final one only during a run, and only the player counts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameplayFixture.h"
#include "core/CheckPoint.h"
#include "physics/BoxCollider2D.h"

namespace ov::test {
namespace {

// Three sections side by side, each with its checkpoint inside it (so the sections are the
// checkpoint's grandparent's children); the third checkpoint is final and sits one level
// deeper, under "Points", to use the great-grandparent lookup.
const char* kLevel = R"({
  "name": "Level1",
  "components": [{"type": "LevelController", "totalSections": 3, "door": "Door"}],
  "children": [
    {"name": "Section1", "children": [
      {"name": "CP1", "transform": {"position": [10, 0]},
       "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 4]},
                      {"type": "CheckPoint", "sectionId": 1, "addCameraPos": [24, 0, 0]}]}]},
    {"name": "Section2", "active": false, "children": [
      {"name": "CP2", "transform": {"position": [30, 0]},
       "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 4]},
                      {"type": "CheckPoint", "sectionId": 2, "addCameraPos": [24, 1, 0]}]}]},
    {"name": "Section3", "active": false, "children": [
      {"name": "Points", "children": [
        {"name": "CP3", "transform": {"position": [50, 0]},
         "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 4]},
                        {"type": "CheckPoint", "sectionId": 3, "isFinal": true}]}]}]},
    {"name": "Door", "transform": {"position": [55, 0]}}]
})";

class CheckPointTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        level = SpawnLevel(kLevel);
        ASSERT_NE(level, nullptr);
        player = SpawnPlayer({0, 0});
        ASSERT_NE(player, nullptr);
        Step();
        // Flying with physics but no input: the tests carry the flyer by hand.
        player->SetRigidBodyState(RigidbodyType2D::Dynamic);
        gm->gameStart = true;
        gm->isGamePause = true;
        section = [this](int n) { return level->gameObject().FindChild("Section" + std::to_string(n)); };
    }
    /// Puts the flyer at X (height 0) and lets physics see it there.
    void FlyTo(float x) {
        player->gameObject().SetPosition({x, 0, 0});
        Step(2);
    }
    Vec3 Camera() const { return gm->cameraRoot->localPosition(); }

    LevelController* level = nullptr;
    PlayerController* player = nullptr;
    std::function<GameObject*(int)> section;
};

TEST_F(CheckPointTest, TheFirstCheckpointSwapsTheSectionsMovesTheCameraAndCarriesThePlayerOn) {
    FlyTo(10);
    EXPECT_EQ(level->curSectionId, 2);
    EXPECT_FALSE(section(1)->ActiveSelf());
    EXPECT_TRUE(section(2)->ActiveSelf());
    EXPECT_EQ(Camera(), (Vec3{24, 0.54f, -10}));
    EXPECT_NEAR(player->gameObject().Position().x, 12.5f, 1e-4);
    EXPECT_NEAR(player->gameObject().Position().y, 0, 1e-4);
}

TEST_F(CheckPointTest, CrossingTheSameCheckpointAgainDoesNothing) {
    FlyTo(10);
    FlyTo(0);
    // Shown again (as a level might keep it), its checkpoint is live but no longer current.
    section(1)->SetActive(true);
    FlyTo(10);
    EXPECT_EQ(level->curSectionId, 2);
    EXPECT_EQ(Camera(), (Vec3{24, 0.54f, -10}));
}

TEST_F(CheckPointTest, ACheckpointAheadOfTheCurrentSectionDoesNothing) {
    section(2)->SetActive(true);
    FlyTo(30);
    EXPECT_EQ(level->curSectionId, 1);
    EXPECT_EQ(Camera(), (Vec3{0, 0.54f, -10}));
}

TEST_F(CheckPointTest, InOrderTheOffsetsAddUpAndTheFinalOneEndsTheLevelOnce) {
    FlyTo(10);
    FlyTo(30);
    EXPECT_EQ(level->curSectionId, 3);
    EXPECT_FALSE(section(2)->ActiveSelf());
    EXPECT_TRUE(section(3)->ActiveSelf());
    EXPECT_EQ(Camera(), (Vec3{48, 1.54f, -10}));
    FlyTo(50);
    EXPECT_FALSE(gm->gameStart);
    // The final checkpoint does not count on; the flyer heads for the door instead.
    EXPECT_EQ(level->curSectionId, 3);
    EXPECT_EQ(player->rid->bodyType(), RigidbodyType2D::Static);
    Frames(130, 1.0f / 120);
    EXPECT_NEAR(player->gameObject().Position().x, 55, 1e-4);
}

TEST_F(CheckPointTest, AfterGameOverANonFinalCheckpointStillAdvances) {
    gm->gameStart = false;
    FlyTo(10);
    EXPECT_EQ(level->curSectionId, 2);
    EXPECT_EQ(Camera(), (Vec3{24, 0.54f, -10}));
}

TEST_F(CheckPointTest, AfterGameOverTheFinalCheckpointDoesNothing) {
    FlyTo(10);
    FlyTo(30);
    gm->gameStart = false;
    const Vec3 before = Camera();
    FlyTo(50);
    EXPECT_EQ(level->curSectionId, 3);
    EXPECT_EQ(player->rid->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(Camera(), before);
    Frames(130, 1.0f / 120);
    EXPECT_NEAR(player->gameObject().Position().x, 50, 1e-3);
}

TEST_F(CheckPointTest, MissingSectionObjectsStillAdvanceTheCounterCameraAndPlayer) {
    section(1)->name = "First";
    section(2)->name = "Second";
    level->gameObject().FindChild("Second")->SetActive(true);
    FlyTo(10);
    EXPECT_EQ(level->curSectionId, 2);
    EXPECT_TRUE(level->gameObject().FindChild("First")->ActiveSelf());
    EXPECT_EQ(Camera(), (Vec3{24, 0.54f, -10}));
    EXPECT_NEAR(player->gameObject().Position().x, 12.5f, 1e-4);
}

TEST_F(CheckPointTest, OnlyAColliderTaggedPlayerTriggersACheckpoint) {
    GameObject* rock = scene().CreateObject("Rock");
    rock->SetLocalPosition({0, 0, 0});
    auto* rb = rock->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rock->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    Step();
    rock->SetPosition({10, 0, 0});
    Step(3);
    EXPECT_EQ(level->curSectionId, 1);
    EXPECT_TRUE(section(1)->ActiveSelf());
}

}  // namespace
}  // namespace ov::test
