// A made level is written as a level template of the shipped levels' own form: it builds without
// a complaint, the physics takes every collider, its sections lead ring to ring to the door, and
// it wears its world's dress, read from that world's shipped levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "MadeLevelFixture.h"
#include "TempDir.h"
#include "app/EngineSetup.h"
#include "base/Log.h"
#include "core/CheckPoint.h"
#include "core/LevelController.h"
#include "core/Obstacle.h"
#include "data/JsonDocument.h"
#include "editor/MadeLevelTemplate.h"
#include "engine/Engine.h"
#include "physics/Collider.h"
#include "render/SpriteRenderer.h"
#include "scene/GameObject.h"
#include "templates/TemplateLibrary.h"

namespace {

const std::filesystem::path kAssets = ORVANTIS_SOURCE_ASSETS;

class MadeLevelTemplateTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        engine_ = ov::EngineSetup{.dataDir = dir_.path() / "data", .assetsDir = kAssets, .parts = {ov::EnginePart::Physics}}
                      .Build();
        ov::Log::TakeCaptured();
    }
    ov::test::TempDir dir_;
    std::unique_ptr<ov::Engine> engine_;
};

TEST_P(MadeLevelTemplateTest, BuildsAsAShippedLevelDoesInItsWorldsDress) {
    MadeLevel level = ov::test::EveryPiece();
    level.world = GetParam();
    const WorldDress dress = WorldDress::ForWorld(level.world, kAssets);
    // Every world's levels show its backdrop and its wall tile; not every world has rocks.
    EXPECT_NE(dress.backdrop, WorldDress{}.backdrop) << "world " << level.world;
    // The tile of the world's pillars, not the band art its floors and ceilings are drawn in.
    EXPECT_EQ(dress.wallSprite,
              level.world == 1 ? "Sprites/Game/wall" : "Sprites/Game/wall_" + std::to_string(level.world));

    std::string error;
    ASSERT_TRUE(engine_->templates().AddFromText("Made/Level", MadeLevelTemplate::Write(level, dress), error)) << error;
    EXPECT_EQ(engine_->templates().Check("Made/Level", engine_->scene()), "");
    ov::GameObject* root = engine_->templates().Instantiate("Made/Level", engine_->scene());
    ASSERT_NE(root, nullptr) << ov::Log::TakeCaptured();
    engine_->Frame(0.02f);
    const std::string log = ov::Log::TakeCaptured();
    EXPECT_EQ(log.find("Physics:"), std::string::npos) << log;

    auto* controller = root->GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->totalSections, 3);
    std::map<int, ov::GameObject*> sections;
    for (const auto& child : root->Children()) {
        if (child->name.rfind("Section", 0) == 0) sections[std::stoi(child->name.substr(7))] = child.get();
    }
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_TRUE(sections[1]->ActiveSelf());
    EXPECT_FALSE(sections[2]->ActiveSelf());

    // Every piece is an obstacle beside the three slabs of each section's frame, and each section
    // ends at a ring of its own number; the last one's is final and stands in the door.
    for (int k = 1; k <= 3; ++k) {
        std::vector<Obstacle*> obstacles;
        sections[k]->GetComponentsInChildren<Obstacle>(obstacles, true);
        std::vector<CheckPoint*> rings;
        sections[k]->GetComponentsInChildren<CheckPoint>(rings, true);
        ASSERT_EQ(rings.size(), 1u) << "section " << k;
        EXPECT_EQ(rings[0]->sectionId, k);
        EXPECT_EQ(rings[0]->isFinal, k == 3);
        EXPECT_GE(obstacles.size(), 3 + level.sections[static_cast<size_t>(k - 1)].pieces.size()) << "section " << k;
    }
    EXPECT_NE(root->FindPath("Section3/Door"), nullptr);

    // The world's tile is on the walls.
    ov::GameObject* wall = root->FindPath("Section1/Wall1");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetComponent<ov::SpriteRenderer>()->sprite, dress.wallSprite);
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, MadeLevelTemplateTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
