// Every level template under assets/Prefabs/Level is checked as shipped: it loads, its sections
// are "Section1".."SectionN", its checkpoints lead from one section to the next and exactly one
// of them ends the level, the door is set, and the physics layer accepts every collider. And it
// is fair to the eye: everything that kills is in view below the HUD at every aspect ratio the
// game supports, a ring catches the player where it is drawn and lets it out into a clear spot,
// the door is the exit, and every hazard is drawn where it can hurt and shows what it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/CheckPoint.h"
#include "core/LevelController.h"
#include "anim/Animator.h"
#include "anim/SplineFollower.h"
#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "base/Log.h"
#include "core/Obstacle.h"
#include "data/JsonDocument.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "render/SpriteRenderer.h"
#include "render/SpriteShape.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "core/LevelFairness.h"

namespace {

using ov::JsonDocument;
using ov::JsonView;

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
        engine_ =
            ov::EngineSetup{.dataDir = dir_.path() / "data", .assetsDir = kAssets, .parts = {ov::EnginePart::Physics}}
                .Build();
        physics_ = engine_->Find<ov::PhysicsWorld>();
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

TEST_P(LevelCheckTest, LoadsWithoutAnError) { EXPECT_EQ(engine_->templates().Check(GetParam(), engine_->scene()), ""); }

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
            EXPECT_GT(c->FixtureCount(), 0u)
                << c->gameObject().Path() << " " << c->TypeName() << ": " << c->RefusedReason();
    }
}

// ---------------------------------------------------------------------------------------------
// Fair to the eye and to a person: the rules of LevelFairness, which the editor holds every made
// level to as well.

const LevelFairness& Rules() {
    static const LevelFairness rules(kAssets);
    return rules;
}

std::string First(const std::vector<FairnessFault>& faults) { return faults.empty() ? "" : faults.front().message; }

// The flight model's own numbers are the player template's (the made level solver flies on them).
TEST(FlightModelTest, ItsDefaultsAreThePlayerTemplatesTuning) {
    const FlightModel defaults, read = Rules().Flight();
    EXPECT_FLOAT_EQ(defaults.thrustV, read.thrustV);
    EXPECT_FLOAT_EQ(defaults.thrustH, read.thrustH);
    EXPECT_FLOAT_EQ(defaults.floorH, read.floorH);
    EXPECT_FLOAT_EQ(defaults.gravity, read.gravity);
    EXPECT_FLOAT_EQ(defaults.drag, read.drag);
    EXPECT_NEAR(Rules().PlayerRadius(), 0.31f, 0.001f) << "the solver keeps this circle clear";
}

TEST_P(LevelCheckTest, EverythingThatKillsIsInViewBelowTheHudAtEveryAspectRatio) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    EXPECT_LT(Rules().SafeView().y1, 4.0f) << "the HUD's depth was not read";
    EXPECT_EQ(First(Rules().InView(*level)), "");
}

TEST_P(LevelCheckTest, RingsCatchWhereTheyAreDrawn) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    std::vector<CheckPoint*> checkpoints;
    CollectAll(*level, checkpoints);
    ASSERT_FALSE(checkpoints.empty());
    EXPECT_EQ(First(Rules().RingsDrawn(*level)), "");
}

TEST_P(LevelCheckTest, EveryHeightARingCatchesAtLeadsIntoAClearEntry) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    ASSERT_GT(Rules().PlayerRadius(), 0.1f);
    EXPECT_EQ(First(Rules().RingExits(*level)), "");
}

TEST_P(LevelCheckTest, TheDoorIsTheExit) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(First(Rules().DoorExit(*level)), "");
}

TEST_P(LevelCheckTest, EveryHazardIsDrawnWhereItKillsAndMovesWithItsPicture) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(First(Rules().DrawnWhereTheyKill(*level)), "");
}

TEST_P(LevelCheckTest, LaserGatesShowTheirLineWhileOff) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(First(Rules().LaserLines(*level)), "");
}

TEST_P(LevelCheckTest, ASectionsFirstObstacleIsReachedASecondAfterTheSectionAppears) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(First(Rules().FirstSight(*level)), "");
}

TEST_P(LevelCheckTest, ASectionsFirstMovingHazardShowsAWholeCycleBeforeItCanBeTouched) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(First(Rules().MoverCycle(*level)), "");
}

TEST_P(LevelCheckTest, EveryHeightARingCatchesAtLeavesALateHandAWayPastTheNextFirstObstacle) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(First(Rules().LateHand(*level)), "");
}

// The rules above catch what they are for: a shipped level, changed the way each rule forbids,
// fails that rule and only that one.
class PlantedLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ =
            ov::EngineSetup{.dataDir = dir_.path() / "data", .assetsDir = kAssets, .parts = {ov::EnginePart::Physics}}
                .Build();
        ov::Log::TakeCaptured();
    }
    ov::GameObject* Load(const std::string& path) {
        ov::GameObject* level = engine_->templates().Instantiate(path, engine_->scene());
        EXPECT_NE(level, nullptr) << ov::Log::TakeCaptured();
        return level;
    }
    /// The first hazard of SECTION that stands still (or moves, with MOVING).
    static ov::GameObject* FirstHazard(ov::GameObject& section, bool moving) {
        ov::GameObject* best = nullptr;
        float x = 1e9f;
        for (const LevelFairness::Hazard& h : LevelFairness::Hazards(section)) {
            if ((h.mover != nullptr) != moving || h.reach.x0 >= x) continue;
            x = h.reach.x0;
            best = h.mover ? const_cast<ov::GameObject*>(h.mover) : &h.collider->gameObject();
        }
        return best;
    }
    ov::test::TempDir dir_;
    std::unique_ptr<ov::Engine> engine_;
};

TEST_F(PlantedLevelTest, AnObstacleMovedNearTheEntryFailsTheReadingTime) {
    ov::GameObject* level = Load("Prefabs/Level/Level2");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(Rules().FirstSight(*level).empty());
    // Level 2's last section is made of windows.
    ov::GameObject* section = level->FindChild("Section4");
    ov::GameObject* first = section ? FirstHazard(*section, false) : nullptr;
    ASSERT_NE(first, nullptr);
    // 0.6 s from the entry at cruising speed, as the pillars of the old layouts stood.
    const ov::Vec3 at = first->localPosition();
    first->SetLocalPosition({-6.4f, at.y, at.z});
    const std::vector<FairnessFault> faults = Rules().FirstSight(*level);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].rule, "first-sight");
    EXPECT_EQ(faults[0].object, first);
    EXPECT_NE(faults[0].message.find(first->Path()), std::string::npos) << faults[0].message;
}

TEST_F(PlantedLevelTest, AMoverThatCanBeTouchedWithinItsFirstCycleFailsTheReadingOfMovers) {
    // Level 5 teaches moving blocks; its blocks stand far enough on for a whole cycle.
    ov::GameObject* level = Load("Prefabs/Level/Level5");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(Rules().MoverCycle(*level).empty());
    ov::GameObject* mover = nullptr;
    for (const auto& child : level->Children())
        if (!mover && child->name.rfind("Section", 0) == 0) mover = FirstHazard(*child, true);
    ASSERT_NE(mover, nullptr);
    auto* follower = mover->GetComponent<ov::SplineFollower>();
    auto* animator = mover->GetComponent<ov::Animator>();
    ASSERT_TRUE(follower || animator);
    // The same place, three times slower: a cycle longer than the way to it.
    if (follower) follower->speed /= 3;
    if (animator)
        for (auto& state : animator->states) state.clip.duration *= 3;
    const std::vector<FairnessFault> faults = Rules().MoverCycle(*level);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].rule, "mover-cycle");
    EXPECT_NE(faults[0].message.find("cycle takes"), std::string::npos) << faults[0].message;
}

TEST_F(PlantedLevelTest, APillarThatLeavesOnlyAGapFarFromTheRingFailsTheLateHand) {
    ov::GameObject* level = Load("Prefabs/Level/Level2");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(Rules().LateHand(*level).empty());
    ov::GameObject* section = level->FindChild("Section4");
    ov::GameObject* first = section ? FirstHazard(*section, false) : nullptr;
    ASSERT_NE(first, nullptr);
    auto* box = first->GetComponent<ov::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    // A wall from the floor to 1.3 m under the ceiling where the section's first obstacle stood:
    // only a player who climbs at once and flat out gets over it.
    const ov::Vec3 at = first->localPosition();
    const LevelFairness::Box was = LevelFairness::ColliderBox(*section, *first->GetComponent<ov::Collider>());
    for (const LevelFairness::Hazard& h : LevelFairness::Hazards(*section))  // the window's other half goes
        if (&h.collider->gameObject() != first && !h.mover && h.reach.x0 < was.x1 && h.reach.x1 > was.x0)
            h.collider->gameObject().SetLocalPosition({at.x, -30, at.z});
    box->SetSize({1.2f, 6.5f});
    first->SetLocalPosition({at.x, -4.7f + 3.25f, at.z});
    const std::vector<FairnessFault> faults = Rules().LateHand(*level);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0].rule, "late-hand");
    EXPECT_EQ(faults[0].object, first);
    EXPECT_NE(faults[0].message.find("Section3/CheckPoint"), std::string::npos) << faults[0].message;
    EXPECT_NE(faults[0].message.find(first->Path()), std::string::npos) << faults[0].message;
    EXPECT_TRUE(Rules().FirstSight(*level).empty()) << "the planted wall keeps the reading time";
}

// The rules for the eye too, each on a shipped level changed the way it forbids.
struct EyePlant {
    const char* name;
    const char* level;
    const char* rule;
    std::vector<FairnessFault> (LevelFairness::*check)(ov::GameObject&) const;
    /// Changes the level; the object the rule must then name.
    ov::GameObject* (*plant)(ov::GameObject& level);
};

ov::GameObject* FirstStill(ov::GameObject& level, const char* section) {
    ov::GameObject* s = level.FindChild(section);
    ov::GameObject* best = nullptr;
    float x = 1e9f;
    for (const LevelFairness::Hazard& h : s ? LevelFairness::Hazards(*s) : std::vector<LevelFairness::Hazard>{})
        if (!h.mover && h.reach.x0 < x) x = h.reach.x0, best = &h.collider->gameObject();
    return best;
}

class EyePlantTest : public PlantedLevelTest, public ::testing::WithParamInterface<EyePlant> {};

TEST_P(EyePlantTest, APlantedFaultFailsItsRuleNamingTheObject) {
    ov::GameObject* level = Load(std::string("Prefabs/Level/") + GetParam().level);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE((Rules().*GetParam().check)(*level).empty());
    ov::GameObject* planted = GetParam().plant(*level);
    ASSERT_NE(planted, nullptr);
    const std::vector<FairnessFault> faults = (Rules().*GetParam().check)(*level);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0].rule, GetParam().rule);
    EXPECT_EQ(faults[0].object, planted) << faults[0].message;
    EXPECT_FALSE(faults[0].message.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Eye, EyePlantTest,
    ::testing::Values(
        // A window's pane sunk into the floor: it kills where nobody sees it.
        EyePlant{"OutOfSight", "Level2", "in-view", &LevelFairness::InView,
                 [](ov::GameObject& level) {
                     ov::GameObject* o = FirstStill(level, "Section4");
                     if (o) o->SetLocalPosition({o->localPosition().x, -20, 0});
                     return o;
                 }},
        // The first ring drawn at half its size.
        EyePlant{"RingDrawnSmall", "Level2", "ring-drawn", &LevelFairness::RingsDrawn,
                 [](ov::GameObject& level) {
                     ov::GameObject* cp = level.FindPath("Section1/CheckPoint");
                     ov::GameObject* ring = cp ? cp->FindChild("Ring") : nullptr;
                     auto* sr = ring ? ring->GetComponent<ov::SpriteRenderer>() : nullptr;
                     if (sr) sr->size = sr->size * 0.5f;
                     return sr ? cp : nullptr;
                 }},
        // An obstacle just where a ring lets the player out.
        EyePlant{"OnTheRingsExit", "Level2", "ring-exit", &LevelFairness::RingExits,
                 [](ov::GameObject& level) {
                     ov::GameObject* o = FirstStill(level, "Section4");
                     ov::GameObject* cp = level.FindPath("Section3/CheckPoint");
                     ov::GameObject* section = level.FindChild("Section4");
                     if (o && cp && section)
                         o->SetPosition({section->Position().x - 8.5f, cp->Position().y, o->Position().z});
                     return cp ? o : nullptr;
                 }},
        // An obstacle in the doorway.
        EyePlant{"InTheDoorway", "Level2", "door-exit", &LevelFairness::DoorExit,
                 [](ov::GameObject& level) {
                     ov::GameObject* o = FirstStill(level, "Section4");
                     ov::GameObject* door = level.FindPath("Section4/Door");
                     if (o && door) o->SetPosition({door->Position().x - 1.5f, door->Position().y, o->Position().z});
                     return door ? o : nullptr;
                 }},
        // A collider three times the size of its picture.
        EyePlant{"KillsBeyondItsPicture", "Level2", "drawn", &LevelFairness::DrawnWhereTheyKill,
                 [](ov::GameObject& level) {
                     ov::GameObject* o = FirstStill(level, "Section4");
                     auto* box = o ? o->GetComponent<ov::BoxCollider2D>() : nullptr;
                     if (box) box->SetSize(box->size() * 3.0f);
                     return box ? o : nullptr;
                 }},
        // A laser gate whose line goes dark while it is off.
        EyePlant{"LaserLineDark", "Level3", "laser-line", &LevelFairness::LaserLines,
                 [](ov::GameObject& level) -> ov::GameObject* {
                     std::vector<ov::Animator*> animators;
                     level.GetComponentsInChildren<ov::Animator>(animators, true);
                     for (ov::Animator* a : animators) {
                         ov::GameObject* warn = a->gameObject().FindChild("Warn");
                         if (!warn) continue;
                         for (auto& state : a->states)
                             for (auto& track : state.clip.tracks)
                                 if (track.target == "Warn" && track.property == ov::AnimatedProperty::Alpha)
                                     for (auto& k : track.keys) k.values[0] = std::min(k.values[0], 0.1f);
                         return warn;
                     }
                     return nullptr;
                 }}),
    [](const ::testing::TestParamInfo<EyePlant>& info) { return std::string(info.param.name); });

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
                      "Prefabs/Obstacles/RotatingBar", "Prefabs/Obstacles/Pendulum", "Prefabs/Obstacles/Crusher",
                      "Prefabs/Obstacles/SweepLaser", "Prefabs/Obstacles/Debris", "Prefabs/Level/Parts/CheckPoint",
                      "Prefabs/Level/Parts/Door", "Prefabs/Level/Parts/Portal", "Prefabs/Level/Parts/Backdrop",
                      "Prefabs/Buff/DefenseBuff", "Effect/Prefabs/Star_A", "Effect/Prefabs/Background_04_confetti"),
    [](const ::testing::TestParamInfo<std::string>& info) {
        std::string n = info.param.substr(info.param.rfind('/') + 1);
        n.erase(std::remove_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                n.end());
        return n;
    });

}  // namespace
