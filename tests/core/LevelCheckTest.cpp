// Every level template under assets/Prefabs/Level is checked as shipped: it loads, its sections
// are "Section1".."SectionN", its checkpoints lead from one section to the next and exactly one
// of them ends the level, the door is set, and the physics layer accepts every collider.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/CheckPoint.h"
#include "core/LevelController.h"
#include "app/Engine.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"

namespace {

const std::filesystem::path kAssets = ORVANTIS_SOURCE_ASSETS;

/// Resource paths of every level file, in level order.
std::vector<std::string> LevelPaths() {
    std::vector<std::pair<int, std::string>> found;
    const std::regex name("Level([0-9]+)\\.json");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "Prefabs" / "Level", ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) found.emplace_back(std::stoi(m[1]), "Prefabs/Level/Level" + m[1].str());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [n, p] : found) paths.push_back(p);
    return paths;
}

/// The warnings the physics layer gives for shapes it refuses or bodies it cannot place.
std::vector<std::string> PhysicsLines(const std::string& log) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        if (line.find("Physics:") != std::string::npos) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

template <class T>
void CollectAll(ov::GameObject& root, std::vector<T*>& out) {
    root.GetComponentsInChildren<T>(out, true);
}

class LevelCheckTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        engine_ = std::make_unique<ov::Engine>(ov::EngineConfig{dir_.path() / "data", kAssets, true});
        physics_ = engine_->AddSubsystem(std::make_unique<ov::PhysicsWorld>());
        ov::Log::TakeCaptured();
    }
    void TearDown() override { engine_.reset(); }

    ov::GameObject* Build() {
        ov::GameObject* level = engine_->templates().Instantiate(GetParam(), engine_->scene());
        EXPECT_NE(level, nullptr) << ov::Log::TakeCaptured();
        return level;
    }

    /// The level's sections by number, as named under its root.
    std::map<int, ov::GameObject*> Sections(ov::GameObject& level) {
        std::map<int, ov::GameObject*> sections;
        const std::regex name("Section([0-9]+)");
        for (const auto& child : level.Children()) {
            std::smatch m;
            if (std::regex_match(child->name, m, name)) {
                const int n = std::stoi(m[1]);
                EXPECT_EQ(m[1].str(), std::to_string(n)) << "leading zeros in " << child->name;
                EXPECT_TRUE(sections.emplace(n, child.get()).second) << "two objects named " << child->name;
            }
        }
        return sections;
    }

    ov::test::TempDir dir_;
    std::unique_ptr<ov::Engine> engine_;
    ov::PhysicsWorld* physics_ = nullptr;
};

TEST_P(LevelCheckTest, LoadsWithoutAnError) {
    EXPECT_EQ(engine_->templates().Check(GetParam(), engine_->scene()), "");
}

TEST_P(LevelCheckTest, SectionsAreNumberedFromOneWithoutGapsAndCounted) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    auto* controller = level->GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr) << "the level root carries no LevelController";
    const auto sections = Sections(*level);
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections.begin()->first, 1);
    EXPECT_EQ(sections.rbegin()->first, static_cast<int>(sections.size())) << "a section number is missing";
    EXPECT_EQ(controller->totalSections, static_cast<int>(sections.size()));
    EXPECT_TRUE(sections.at(1)->ActiveSelf()) << "the first section must be visible at load";
}

TEST_P(LevelCheckTest, CheckpointsLeadThroughEverySectionToOneFinalCheckpoint) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    const auto sections = Sections(*level);
    const int n = static_cast<int>(sections.size());
    std::vector<CheckPoint*> checkpoints;
    CollectAll(*level, checkpoints);

    int finals = 0;
    std::set<int> closed;
    for (CheckPoint* cp : checkpoints) {
        const std::string where = cp->gameObject().Path();
        // The section lookup of the checkpoint: its grandparent's children, else its
        // great-grandparent's.
        ov::GameObject* up2 = cp->gameObject().Parent() ? cp->gameObject().Parent()->Parent() : nullptr;
        ov::GameObject* up3 = up2 ? up2->Parent() : nullptr;
        auto reachable = [&](int id) {
            const std::string name = "Section" + std::to_string(id);
            return (up2 && up2->FindChild(name)) || (up3 && up3->FindChild(name));
        };
        if (cp->isFinal) {
            ++finals;
            EXPECT_EQ(cp->sectionId, n) << where << ": the final checkpoint closes the last section";
            continue;
        }
        EXPECT_TRUE(sections.count(cp->sectionId)) << where << ": no Section" << cp->sectionId;
        EXPECT_TRUE(reachable(cp->sectionId)) << where << " cannot find Section" << cp->sectionId;
        EXPECT_TRUE(reachable(cp->sectionId + 1)) << where << " cannot find Section" << cp->sectionId + 1;
        EXPECT_NE(cp->addCameraPos, (ov::Vec3{0, 0, 0})) << where << " does not move the camera";
        EXPECT_TRUE(closed.insert(cp->sectionId).second) << "two checkpoints close Section" << cp->sectionId;
    }
    EXPECT_EQ(finals, 1);
    for (int id = 1; id < n; ++id) EXPECT_TRUE(closed.count(id)) << "Section" << id << " has no way out";
}

TEST_P(LevelCheckTest, DoorIsSet) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    auto* controller = level->GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->door.Get(), nullptr);
}

TEST_P(LevelCheckTest, PhysicsAcceptsEveryColliderOfEverySection) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    const auto sections = Sections(*level);
    // Sections are built as the player reaches them: show each in turn, as the checkpoints do.
    for (auto& [id, section] : sections) {
        for (auto& [other, s] : sections) s->SetActive(other == id);
        for (int i = 0; i < 3; ++i) engine_->Frame(1.0f / 60.0f);
        const std::vector<std::string> lines = PhysicsLines(ov::Log::TakeCaptured());
        EXPECT_TRUE(lines.empty()) << section->name << ": " << (lines.empty() ? "" : lines.front());
        std::vector<ov::Collider*> colliders;
        section->GetComponentsInChildren<ov::Collider>(colliders);
        EXPECT_FALSE(colliders.empty()) << section->name << " has no colliders";
        for (ov::Collider* c : colliders)
            EXPECT_GT(c->FixtureCount(), 0u) << c->gameObject().Path() << " " << c->TypeName() << ": "
                                             << c->RefusedReason();
    }
}

std::string LevelName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param.substr(info.param.rfind('/') + 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelCheckTest, ::testing::ValuesIn(LevelPaths()), LevelName);

// The templates the levels and the play flow build from load on their own too.
class SharedTemplateTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SharedTemplateTest, LoadsWithoutAnError) {
    ov::test::TempDir dir;
    ov::Engine engine(ov::EngineConfig{dir.path() / "data", kAssets, true});
    EXPECT_EQ(engine.templates().Check(GetParam(), engine.scene()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Parts, SharedTemplateTest,
    ::testing::Values("Prefabs/Player", "Prefabs/Obstacles/Wall", "Prefabs/Obstacles/Rock", "Prefabs/Obstacles/Spikes",
                      "Prefabs/Obstacles/Saw", "Prefabs/Obstacles/MovingBlock", "Prefabs/Obstacles/LaserGate",
                      "Prefabs/Level/Parts/CheckPoint", "Prefabs/Level/Parts/Door", "Prefabs/Level/Parts/Portal",
                      "Prefabs/Level/Parts/Backdrop", "Prefabs/Buff/DefenseBuff", "Effect/Prefabs/Star_A",
                      "Effect/Prefabs/Background_04_confetti"),
    [](const ::testing::TestParamInfo<std::string>& info) {
        std::string n = info.param.substr(info.param.rfind('/') + 1);
        n.erase(std::remove_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                n.end());
        return n;
    });

}  // namespace
