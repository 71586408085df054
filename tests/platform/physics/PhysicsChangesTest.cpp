// The world looks only at what changed in a step: these tests change things every way the scene
// and the game can (a parent, a field, a material, a destroy) and check that Box2D follows, and
// that what did not change is left alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/PhysicsFixture.h"
#include "scene/Scene.h"

namespace ov::test {
namespace {

using PhysicsChangesTest = PhysicsFixture;

// Root -> Holder -> Block (a 1 m box at (2, 0) in the holder), all without a body component:
// the block's collider sits on a static body of its own. Section is a static Rigidbody2D with a
// Group below it and a Cell (1 m box) in the group: the cell's collider is on the section's body.
struct Scenery {
    GameObject* root;
    GameObject* holder;
    GameObject* block;
    GameObject* section;
    GameObject* group;
    GameObject* cell;
};

struct MoveCase {
    const char* name;
    std::function<void(const Scenery&)> change;
    Vec2 blockAt, cellAt;  // where the two boxes are after it
    Vec2 inBlock;          // a point inside the block only if it has the new size
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MovedParentTest : public PhysicsChangesTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovedParentTest, MovesTheCollidersBelowIt) {
    const MoveCase& c = GetParam();
    Scenery s;
    s.root = Make("Root", {0, 0});
    s.holder = Make("Holder", {0, 0}, s.root);
    s.block = Make("Block", {2, 0}, s.holder);
    auto* blockBox = s.block->AddComponent<BoxCollider2D>();
    s.section = Make("Section", {0, 10});
    s.section->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    s.group = Make("Group", {0, 0}, s.section);
    s.cell = Make("Cell", {1, 0}, s.group);
    auto* cellBox = s.cell->AddComponent<BoxCollider2D>();
    Steps(2);
    ASSERT_EQ(world().OverlapPoint({2, 0}), blockBox);
    ASSERT_EQ(world().OverlapPoint({1, 10}), cellBox);

    c.change(s);
    Steps(1);
    EXPECT_EQ(world().OverlapPoint(c.blockAt), blockBox);
    EXPECT_EQ(world().OverlapPoint(c.cellAt), cellBox);
    EXPECT_EQ(world().OverlapPoint(c.inBlock), blockBox);
    if (!SameBits(c.blockAt, Vec2{2, 0})) {
        EXPECT_EQ(world().OverlapPoint({2, 0}), nullptr);
    }
    if (!SameBits(c.cellAt, Vec2{1, 10})) {
        EXPECT_EQ(world().OverlapPoint({1, 10}), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MovedParentTest,
    ::testing::Values(
        MoveCase{"RootMoved", [](const Scenery& s) { s.root->SetLocalPosition({5, 1, 0}); }, {7, 1}, {1, 10}, {7.4f, 1}},
        MoveCase{"HolderTurned", [](const Scenery& s) { s.holder->SetLocalRotation(90); }, {0, 2}, {1, 10}, {0, 2.4f}},
        MoveCase{"HolderScaled", [](const Scenery& s) { s.holder->SetLocalScale({3, 3, 1}); }, {6, 0}, {1, 10}, {7.2f, 0}},
        MoveCase{"BlockPlacedByWorldPosition", [](const Scenery& s) { s.block->SetPosition({-4, 3, 0}); }, {-4, 3},
                 {1, 10}, {-4.4f, 3}},
        MoveCase{"BlockReparentedUnderTheSection",
                 [](const Scenery& s) { s.block->SetParent(s.section); }, {2, 10}, {1, 10}, {2.4f, 10}},
        MoveCase{"GroupInsideTheBodyMoved", [](const Scenery& s) { s.group->SetLocalPosition({0, 3, 0}); }, {2, 0},
                 {1, 13}, {2.4f, 0}},
        MoveCase{"SectionMoved", [](const Scenery& s) { s.section->SetLocalPosition({4, 10, 0}); }, {2, 0}, {5, 10},
                 {2.4f, 0}},
        MoveCase{"SectionScaled", [](const Scenery& s) { s.section->SetLocalScale({3, 3, 1}); }, {2, 0}, {3, 10},
                 {2.4f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FieldCase {
    const char* name;
    std::function<Collider*(GameObject&)> make;  // the collider, as built at the start
    std::function<void(Collider&)> write;        // a field written after the start
    // A point inside the shape only after the write, and one inside it only before (a shape
    // that shrinks has no point of the first kind, one that grows none of the second).
    std::optional<Vec2> nowInside, nowOutside;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldWriteTest : public PhysicsChangesTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldWriteTest, ReachesTheWorldInTheNextStep) {
    const FieldCase& c = GetParam();
    GameObject* o = Make("Shape", {0, 0});
    Collider* collider = c.make(*o);
    Steps(3);
    if (c.nowInside) {
        ASSERT_EQ(world().OverlapPoint(*c.nowInside), nullptr);
    }
    if (c.nowOutside) {
        ASSERT_EQ(world().OverlapPoint(*c.nowOutside), collider);
    }
    const uint64_t builds = world().BuildCount();

    c.write(*collider);
    Steps(1);
    if (c.nowInside) {
        EXPECT_EQ(world().OverlapPoint(*c.nowInside), collider);
    }
    if (c.nowOutside) {
        EXPECT_EQ(world().OverlapPoint(*c.nowOutside), nullptr);
    }
    EXPECT_EQ(world().BuildCount(), builds + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldWriteTest,
    ::testing::Values(
        FieldCase{"BoxSize", [](GameObject& o) -> Collider* { return o.AddComponent<BoxCollider2D>(); },
                  [](Collider& c) { static_cast<BoxCollider2D&>(c).SetSize({0.2f, 4}); }, Vec2{0, 1.8f},
                  Vec2{0.4f, 0}},
        FieldCase{"Offset", [](GameObject& o) -> Collider* { return o.AddComponent<BoxCollider2D>(); },
                  [](Collider& c) { c.SetOffset({3, 0}); }, Vec2{3, 0}, Vec2{0, 0}},
        FieldCase{"CircleRadiusGrown",
                  [](GameObject& o) -> Collider* {
                      auto* circle = o.AddComponent<CircleCollider2D>();
                      circle->SetOffset({2, 0});
                      return circle;
                  },
                  [](Collider& c) { static_cast<CircleCollider2D&>(c).SetRadius(2); }, Vec2{3.8f, 0}, std::nullopt},
        FieldCase{"CircleRadiusShrunk", [](GameObject& o) -> Collider* { return o.AddComponent<CircleCollider2D>(); },
                  [](Collider& c) { static_cast<CircleCollider2D&>(c).SetRadius(0.1f); }, std::nullopt,
                  Vec2{0.3f, 0}},
        FieldCase{"PolygonPoints", [](GameObject& o) -> Collider* { return o.AddComponent<PolygonCollider2D>(); },
                  [](Collider& c) {
                      static_cast<PolygonCollider2D&>(c).SetPoints({{4, 0}, {6, 0}, {6, 2}, {4, 2}});
                  },
                  Vec2{5, 1}, Vec2{0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsChangesTest, ATriggerAndADensityWrittenAfterTheStartChangeTheSimulation) {
    GameObject* ground = Ground();
    GameObject* ball = Make("Ball", {0, 3});
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->SetUseAutoMass(true);
    auto* circle = ball->AddComponent<CircleCollider2D>();
    Steps(100);
    ASSERT_NEAR(ball->Position().y, 0.5f, 0.05f);  // resting on the ground
    const float mass = body->GetMass();

    circle->SetDensity(4);
    Steps(1);
    EXPECT_NEAR(body->GetMass(), mass * 4, mass * 1e-3f);

    // Made a trigger, the ground no longer holds it.
    ground->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    Steps(60);
    EXPECT_LT(ball->Position().y, -1.0f);
}

struct Quiet {
    Scene& scene;
    std::vector<GameObject*> blocks;
    GameObject* section;
    PhysicsMaterial2D& shared;  // the material of the first three blocks
};

struct QuietCase {
    const char* name;
    std::function<void(Quiet&)> change;
    size_t synced;      // colliders the next sync looks at
    uint64_t rebuilt;   // shapes it builds again
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class QuietWorldTest : public PhysicsChangesTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietWorldTest, LooksOnlyAtWhatChanged) {
    const QuietCase& c = GetParam();
    // 40 loose static blocks, a static section of 10 cells, and a ball that keeps moving.
    auto shared = std::make_shared<PhysicsMaterial2D>();
    Quiet q{scene(), {}, Make("Section", {0, 20}), *shared};
    for (int i = 0; i < 40; ++i) {
        q.blocks.push_back(Make("Block" + std::to_string(i), {static_cast<float>(i * 2), -5}));
        auto* box = q.blocks.back()->AddComponent<BoxCollider2D>();
        if (i < 3) box->SetSharedMaterial(shared);
    }
    GameObject* section = q.section;
    section->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    for (int i = 0; i < 10; ++i) Make("Cell" + std::to_string(i), {static_cast<float>(i), 0}, section)->AddComponent<BoxCollider2D>();
    GameObject* ball = Make("Ball", {3, 10});
    ball->AddComponent<Rigidbody2D>()->SetVelocity({1, 0});
    ball->AddComponent<CircleCollider2D>();
    Steps(3);

    // Untouched, nothing is looked at again while the ball falls.
    const uint64_t builds = world().BuildCount();
    const float y = ball->Position().y;
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        EXPECT_EQ(world().CollidersSyncedLastTime(), 0u) << "step " << i;
    }
    EXPECT_LT(ball->Position().y, y);
    EXPECT_EQ(world().BuildCount(), builds);

    c.change(q);
    Steps(1);
    EXPECT_EQ(world().CollidersSyncedLastTime(), c.synced);
    EXPECT_EQ(world().BuildCount(), builds + c.rebuilt);
    Steps(1);
    EXPECT_EQ(world().CollidersSyncedLastTime(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, QuietWorldTest,
    ::testing::Values(QuietCase{"Nothing", [](Quiet&) {}, 0, 0},
                      // The block's own body moves with it; its shape is in body space.
                      QuietCase{"BlockMoved",
                                [](Quiet& q) {
                                    q.blocks[7]->SetLocalPosition({0, -9, 0});
                                },
                                0, 0},
                      QuietCase{"BlockResized",
                                [](Quiet& q) {
                                    q.blocks[7]->GetComponent<BoxCollider2D>()->SetSize({2, 2});
                                },
                                1, 1},
                      QuietCase{"CellMovedInsideTheSection",
                                [](Quiet& q) {
                                    q.section->Child(4)->SetLocalPosition({4, 1, 0});
                                },
                                1, 1},
                      // The cells sit on the section's body as they were: moving it moves the body, no cell.
                      QuietCase{"SectionMoved",
                                [](Quiet& q) {
                                    q.section->SetLocalPosition({1, 20, 0});
                                },
                                0, 0},
                      QuietCase{"SectionScaled",
                                [](Quiet& q) {
                                    q.section->SetLocalScale({2, 1, 1});
                                },
                                10, 10},
                      QuietCase{"MaterialEdited", [](Quiet& q) { q.shared.friction = 0.9f; }, 3, 0},
                      QuietCase{"BlockDestroyed", [](Quiet& q) { q.scene.Destroy(q.blocks[9]); }, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });
TEST_F(PhysicsChangesTest, ABodyThatWroteItsPoseBackStillFollowsCodeThatMovesItOrItsParent) {
    // The step's own write-back does not queue the object; a later move by code must still reach
    // Box2D, whether of the object itself or of a parent above it.
    GameObject* holder = Make("Holder", {0, 0});
    GameObject* ball = Make("Ball", {0, 10}, holder);
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetVelocity({1, 0});
    ball->AddComponent<CircleCollider2D>();
    Steps(10);
    ASSERT_GT(body->position().x, 0.1f);  // moved, and written back, every step

    ball->SetPosition({-3, 4, 0});
    Steps(1);
    EXPECT_NEAR(body->position().x, -3 + 0.02f, 1e-3f);
    EXPECT_NEAR(body->position().y, 4, 1e-4f);

    holder->SetLocalPosition({0, 20, 0});
    Steps(1);
    EXPECT_NEAR(body->position().y, 24, 1e-4f);
    EXPECT_NEAR(ball->Position().y, 24, 1e-4f);
}

TEST_F(PhysicsChangesTest, ADeferredDestroyLeavesTheWorldAtTheNextSyncBeforeTheFrameEnds) {
    GameObject* a = Make("A", {0, 0});
    auto* boxA = a->AddComponent<BoxCollider2D>();
    GameObject* b = Make("B", {5, 0});
    auto* boxB = b->AddComponent<BoxCollider2D>();
    GameObject* c = Make("C", {10, 0});
    c->AddComponent<BoxCollider2D>();
    Steps(2);
    ASSERT_EQ(world().OverlapPoint({0, 0}), boxA);
    ASSERT_EQ(world().OverlapPoint({5, 0}), boxB);

    scene().Destroy(a);      // the object: its components go with it
    scene().Destroy(boxB);   // the component alone
    world().Sync();
    EXPECT_EQ(world().OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(world().OverlapPoint({5, 0}), nullptr);
    EXPECT_NE(world().OverlapPoint({10, 0}), nullptr);
}

}  // namespace
}  // namespace ov::test
