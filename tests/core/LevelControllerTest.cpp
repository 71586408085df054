// The level root: the section change moves camera and player by the checkpoint's numbers, the
// finish hands the run to the game manager and walks the flyer into the door.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "templates/TypeRegistry.h"

namespace ov::test {
namespace {

const char* kLevel = R"({
  "name": "Level1",
  "components": [{"type": "LevelController", "door": "Door"}],
  "children": [{"name": "Door", "transform": {"position": [8, -1]}}]
})";

class LevelControllerTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        level = SpawnLevel(kLevel);
        ASSERT_NE(level, nullptr);
        player = SpawnPlayer({2, 1});
        ASSERT_NE(player, nullptr);
        Step();
        StartRun(*player);
        gm->isGamePause = true;  // physics on, input off: the flyer stays where the test puts it
    }
    LevelController* level = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(LevelControllerTest, StartsInSectionOneOfSixAndKnowsItsDoor) {
    EXPECT_EQ(level->curSectionId, 1);
    EXPECT_EQ(level->totalSections, 6);
    ASSERT_TRUE(level->door);
    EXPECT_EQ(level->door->name, "Door");
    const TypeInfo* type = TypeRegistry::Instance().Find("LevelController");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->FindField("door")->write(*level), "\"Level/Level1/Door\"");
}

TEST_F(LevelControllerTest, NextSectionCountsOnAndMovesTheCameraContainerAndThePlayer) {
    level->NextSection({24, 0.5f, 1});
    EXPECT_EQ(level->curSectionId, 2);
    EXPECT_EQ(gm->cameraRoot->localPosition(), (Vec3{24, 1.04f, -9}));
    Step();
    EXPECT_NEAR(player->gameObject().Position().x, 4.5f, 1e-5);
    EXPECT_NEAR(player->gameObject().Position().y, 1, 1e-5);
}

TEST_F(LevelControllerTest, LevelFinishEndsTheRunAndWalksIntoTheDoor) {
    level->LevelFinish();
    EXPECT_FALSE(gm->gameStart);
    EXPECT_EQ(player->rid->bodyType(), RigidbodyType2D::Static);
    Frames(125, 1.0f / 120);
    EXPECT_NEAR(player->gameObject().Position().x, 8, 1e-5);
    EXPECT_NEAR(player->gameObject().Position().y, -1, 1e-5);
}

}  // namespace
}  // namespace ov::test
