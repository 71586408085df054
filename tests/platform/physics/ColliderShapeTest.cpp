/*
 * Checks how collider components become solid shapes in the physics world. Tests build objects,
 * set points, sizes or materials, and then run steps, since fixtures are made and bad shapes
 * refused during a step and not in the setters. Results are read from the collider's fixture count
 * and refusal reason, by asking the world what lies at a point, and from where falling bodies come
 * to rest. A table of unusable shapes feeds one parameterised test. The captured log is emptied by
 * reading it, so the order of reads and steps decides which messages are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/physics/PhysicsFixture.h"

namespace ov::test {
namespace {

using ColliderShapeTest = PhysicsFixture;

int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST_F(ColliderShapeTest, AConcaveLShapeIsSplitIntoConvexPiecesAndCollidesOnlyWhereItIsSolid) {
    GameObject* l = Make("L", {0, 0});
    auto* poly = l->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // x = 1.5 is over the low arm of the L, solid up to y = 1, and x = 0.5 over the tall arm,
    // solid up to y = 2. With a radius of 0.25 the balls should rest at 1.25 and 2.25.
    GameObject* onNotch = Make("OnNotch", {1.5f, 4});
    onNotch->AddComponent<Rigidbody2D>();
    onNotch->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    GameObject* onTop = Make("OnTop", {0.5f, 4});
    onTop->AddComponent<Rigidbody2D>();
    onTop->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    Steps(150);
    EXPECT_EQ(poly->FixtureCount(), 2u);
    EXPECT_TRUE(poly->RefusedReason().empty());
    // A convex hull would hold the first ball at y = 2.25; the notch lets it down to the step.
    EXPECT_NEAR(onNotch->Position().y, 1.25f, 0.02f);
    EXPECT_NEAR(onTop->Position().y, 2.25f, 0.02f);
}

TEST_F(ColliderShapeTest, AnEdgeLineIsSolidFromBothSides) {
    GameObject* line = Make("Line", {0, 0});
    auto* edge = line->AddComponent<EdgeCollider2D>();
    // A shallow roof: three points give two segments, hence two fixtures. At x = -1.5 and x = 1.5,
    // where the balls meet it, the line is at y = 0.25.
    edge->SetPoints({{-3, 0}, {0, 0.5f}, {3, 0}});
    GameObject* above = Make("Above", {-1.5f, 3});
    above->AddComponent<Rigidbody2D>();
    above->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    GameObject* below = Make("Below", {1.5f, -2});
    auto* rising = below->AddComponent<Rigidbody2D>();
    rising->SetGravityScale(0);
    below->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    Steps(1);
    rising->SetVelocity({0, 4});
    Steps(60);
    EXPECT_EQ(edge->FixtureCount(), 2u);
    EXPECT_GT(above->Position().y, 0.0f);  // caught on top
    EXPECT_LT(below->Position().y, 0.25f);  // stopped underneath
}

// `make` adds one unusable collider to the object and returns it; it may also change the object's
// scale. `name` becomes part of the test's name, so it must stay unique once punctuation and
// blanks turn into underscores.
struct DegenerateCase {
    const char* name;
    std::function<Collider*(GameObject&)> make;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Collider* Polygon(GameObject& o, std::vector<Vec2> points) {
    auto* c = o.AddComponent<PolygonCollider2D>();
    c->SetPoints(std::move(points));
    return c;
}

// Each entry is refused as a whole, even if part of it would do. The shapes fail for different
// reasons: too few distinct points, no area, crossing or touching outlines, edges too short,
// numbers that aren't finite, and sizes that are zero, negative or scaled away.
const DegenerateCase kDegenerate[] = {
    {"polygon of two points", [](GameObject& o) { return Polygon(o, {{0, 0}, {1, 0}}); }},
    {"polygon of one point three times", [](GameObject& o) { return Polygon(o, {{1, 1}, {1, 1}, {1, 1}}); }},
    {"polygon of two distinct points", [](GameObject& o) { return Polygon(o, {{0, 0}, {1, 0}, {1, 0.001f}, {0, 0}}); }},
    {"collinear polygon", [](GameObject& o) { return Polygon(o, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}); }},
    {"zero-area sliver", [](GameObject& o) { return Polygon(o, {{0, 0}, {3, 0}, {1.5f, 0.00001f}}); }},
    {"self-intersecting bow tie", [](GameObject& o) { return Polygon(o, {{0, 0}, {1, 1}, {1, 0}, {0, 1}}); }},
    {"polygon touching itself", [](GameObject& o) {
         // The fourth point (1, 0) lies on the first edge, from (0, 0) to (2, 0), so the outline
         // touches itself without crossing.
         return Polygon(o, {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}});
     }},
    {"tiny polygon edge", [](GameObject& o) { return Polygon(o, {{0, 0}, {1, 0}, {1.001f, 0}, {1, 1}}); }},
    {"polygon with a NaN", [](GameObject& o) { return Polygon(o, {{0, 0}, {1, kNaN}, {1, 1}}); }},
    {"polygon with an infinity", [](GameObject& o) {
         return Polygon(o, {{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {1, 1}});
     }},
    {"box of zero width", [](GameObject& o) {
         auto* c = o.AddComponent<BoxCollider2D>();
         c->SetSize({0, 1});
         return c;
     }},
    {"box of negative size", [](GameObject& o) {
         auto* c = o.AddComponent<BoxCollider2D>();
         c->SetSize({-1, -1});
         return c;
     }},
    {"box with a NaN offset", [](GameObject& o) {
         auto* c = o.AddComponent<BoxCollider2D>();
         c->SetOffset({kNaN, 0});
         return c;
     }},
    {"box squashed flat by its object's scale", [](GameObject& o) {
         o.SetLocalScale(Vec3(1, 0, 1));
         return o.AddComponent<BoxCollider2D>();
     }},
    {"box shrunk below the slop by scale", [](GameObject& o) {
         o.SetLocalScale(Vec3(0.001f, 0.001f, 1));
         return o.AddComponent<BoxCollider2D>();
     }},
    {"circle of radius zero", [](GameObject& o) {
         auto* c = o.AddComponent<CircleCollider2D>();
         c->SetRadius(0);
         return c;
     }},
    {"circle of negative radius", [](GameObject& o) {
         auto* c = o.AddComponent<CircleCollider2D>();
         c->SetRadius(-2);
         return c;
     }},
    {"circle of NaN radius", [](GameObject& o) {
         auto* c = o.AddComponent<CircleCollider2D>();
         c->SetRadius(kNaN);
         return c;
     }},
    {"circle scaled to nothing", [](GameObject& o) {
         o.SetLocalScale(Vec3(0, 0, 1));
         return o.AddComponent<CircleCollider2D>();
     }},
    {"edge of one point", [](GameObject& o) {
         auto* c = o.AddComponent<EdgeCollider2D>();
         c->SetPoints({{0, 0}});
         return c;
     }},
    {"edge with a tiny segment", [](GameObject& o) {
         auto* c = o.AddComponent<EdgeCollider2D>();
         // The first segment is a sound 1 long, but the second is only 0.0001, and that is enough
         // to refuse the whole line.
         c->SetPoints({{0, 0}, {1, 0}, {1.0001f, 0}});
         return c;
     }},
    {"edge with a NaN", [](GameObject& o) {
         auto* c = o.AddComponent<EdgeCollider2D>();
         c->SetPoints({{0, 0}, {kNaN, 1}});
         return c;
     }},
};

class DegenerateShapeTest : public PhysicsFixture, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(DegenerateShapeTest, IsRefusedWithOneLogLineAndNoFixtureOnEveryKindOfBody) {
    for (RigidbodyType2D type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, RigidbodyType2D::Static}) {
        GameObject* parent = Make("Level", {0, 0});
        GameObject* o = Make("Bad", {1, 1}, parent);
        o->AddComponent<Rigidbody2D>()->SetBodyType(type);
        Collider* c = GetParam().make(*o);
        // Empties the log after the collider is set up, so the one line expected below has to come
        // from the steps.
        Log::TakeCaptured();
        // Three steps and still one message: a refused shape must not be reported again at each
        // step.
        Steps(3);
        const std::string log = Log::TakeCaptured();
        EXPECT_EQ(c->FixtureCount(), 0u);
        EXPECT_FALSE(c->RefusedReason().empty());
        EXPECT_EQ(Count(log, "refused"), 1) << log;
        EXPECT_EQ(LineCount(log), 1) << log;
        EXPECT_NE(log.find("Level/Bad"), std::string::npos) << log;
        EXPECT_NE(log.find(c->TypeName()), std::string::npos) << log;
        scene().Destroy(parent);
        Steps(1);
    }
    // Without a body of its own the collider goes on an implicit static body: same outcome.
    GameObject* o = Make("Loose", {0, 0});
    Collider* c = GetParam().make(*o);
    Steps(2);
    EXPECT_EQ(c->FixtureCount(), 0u);
    // The log was last emptied before the previous body's clean-up, so this also shows that
    // destroying a refused collider logs no second refusal.
    EXPECT_EQ(Count(Log::TakeCaptured(), "refused"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, DegenerateShapeTest, ::testing::ValuesIn(kDegenerate),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores here: "box
                             // of zero width" becomes box_of_zero_width. The cast is needed since
                             // isalnum is undefined for negative char values.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(ColliderShapeTest, ARefusedShapeThatIsFixedGetsItsFixtureAtTheNextStep) {
    GameObject* o = Make("Fixable", {0, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({0, 0});
    Steps(1);
    EXPECT_EQ(box->FixtureCount(), 0u);
    box->SetSize({1, 1});
    Steps(1);
    EXPECT_EQ(box->FixtureCount(), 1u);
    EXPECT_TRUE(box->RefusedReason().empty());
}

TEST_F(ColliderShapeTest, CollidersWithoutABodyJoinTheNearestStaticBodyAbove) {
    GameObject* section = Make("Section1", {0, 0});
    section->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    // Sixty colliders with no body of their own, on the groups and on their children, have to
    // climb one or two levels to the section's body.
    for (int i = 0; i < 30; ++i) {
        GameObject* group = Make("Group" + std::to_string(i), {static_cast<float>(i), 0}, section);
        Make("Spike", {0, 1}, group)->AddComponent<BoxCollider2D>();
        group->AddComponent<CircleCollider2D>();
    }
    GameObject* loose = Make("Loose", {0, 10});
    loose->AddComponent<BoxCollider2D>();
    // Two colliders on one object share a single implicit body, which is why the count below is 2
    // and not 3.
    loose->AddComponent<CircleCollider2D>()->SetOffset({2, 0});
    Steps(1);
    EXPECT_EQ(world().BodyCount(), 2);  // the section's body and the loose object's own
    auto* spike = section->FindPath("Group3/Spike")->GetComponent<BoxCollider2D>();
    EXPECT_EQ(spike->attachedRigidbody(), section->GetComponent<Rigidbody2D>());
    EXPECT_EQ(world().OverlapPoint({3, 1}), spike);
    // The implicit body is not a Rigidbody2D component, so there is nothing to return for it.
    EXPECT_EQ(loose->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
}

TEST_F(ColliderShapeTest, MovingAStaticObjectsParentMovesItsCollider) {
    GameObject* camera = Make("CameraRoot", {0, 0});
    GameObject* edge = Make("ScreenEdge", {0, 3}, camera);
    auto* edgeBox = edge->AddComponent<BoxCollider2D>();  // implicit static body
    GameObject* section = Make("Section", {0, 0});
    section->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    auto* wall = Make("Wall", {5, 0}, section)->AddComponent<BoxCollider2D>();
    Steps(1);
    ASSERT_EQ(world().OverlapPoint({0, 3}), edgeBox);
    ASSERT_EQ(world().OverlapPoint({5, 0}), wall);
    // Only the parents move. The edge at local (0, 3) should go to (10, 3) and the wall at (5, 0)
    // to (5, 20); the old places are checked as well, so a shape left behind would be noticed. The
    // z of -10 plays no part in the 2D world.
    camera->SetLocalPosition(Vec3(10, 0, -10));
    section->SetLocalPosition(Vec3(0, 20, 0));
    Steps(1);
    EXPECT_EQ(world().OverlapPoint({0, 3}), nullptr);
    EXPECT_EQ(world().OverlapPoint({10, 3}), edgeBox);
    EXPECT_EQ(world().OverlapPoint({5, 0}), nullptr);
    EXPECT_EQ(world().OverlapPoint({5, 20}), wall);
    // A child moved inside its section reshapes the section's body.
    wall->gameObject().SetLocalPosition(Vec3(-5, 0, 0));
    Steps(1);
    EXPECT_EQ(world().OverlapPoint({-5, 20}), wall);
}

TEST_F(ColliderShapeTest, ObjectScaleAndRotationShapeTheCollider) {
    GameObject* parent = Make("Parent", {0, 0});
    parent->SetLocalScale(Vec3(2, 2, 1));
    GameObject* o = Make("Turned", {1, 0}, parent);
    o->SetLocalRotation(90);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({2, 0.5f});  // 4 m tall, 1 m wide once scaled and turned
    Steps(1);
    // The parent's scale of 2 puts the centre at (2, 0) and makes the box 4 by 1; the quarter turn
    // swaps these. It then covers x from 1.5 to 2.5 and y from -2 to 2, and the four points lie
    // 0.1 to either side of its right and upper edges.
    EXPECT_EQ(world().OverlapPoint({2, 1.9f}), box);
    EXPECT_EQ(world().OverlapPoint({2.4f, 0}), box);
    EXPECT_EQ(world().OverlapPoint({2.6f, 0}), nullptr);
    EXPECT_EQ(world().OverlapPoint({2, 2.1f}), nullptr);
}

TEST_F(ColliderShapeTest, AMaterialFileIsSharedByPathAndItsBouncinessActsAndCanChangeAtRunTime) {
    WriteTemplate("Physics/Bouncy", R"({"bounciness": 1, "friction": 0})");
    GameObject* ground = Ground();
    auto* groundBox = ground->GetComponent<BoxCollider2D>();
    groundBox->SetMaterial("Physics/Bouncy");
    GameObject* ball = Make("Ball", {0, 3});
    ball->AddComponent<Rigidbody2D>();
    auto* ballCollider = ball->AddComponent<CircleCollider2D>();
    ballCollider->SetMaterial("Physics/Bouncy");
    // Readable at once (a component's creation handler takes it before any step).
    ASSERT_TRUE(groundBox->SharedMaterial());
    EXPECT_EQ(groundBox->SharedMaterial(), ballCollider->SharedMaterial());
    EXPECT_FLOAT_EQ(groundBox->SharedMaterial()->bounciness, 1.0f);
    EXPECT_FLOAT_EQ(groundBox->SharedMaterial()->friction, 0.0f);
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        if (ball->Position().y < 0.6f) landed = true;
        // The peak counts only after the first landing, or the starting height of 3 would satisfy
        // the check without a bounce.
        if (landed) highest = std::max(highest, ball->Position().y);
    }
    EXPECT_GT(highest, 2.5f);  // back up near where it fell from

    // The player's way: edit the shared material, and every collider naming it follows.
    ballCollider->SharedMaterial()->bounciness = 0;
    Steps(200);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(groundBox->SharedMaterial()->bounciness, 0.0f);
    // Dropping it gives the default surface and does not read the path again.
    ballCollider->SetSharedMaterial(nullptr);
    Steps(1);
    // The path stays as it was set while the material is gone, so the two can disagree; the ground
    // keeps its own reference.
    EXPECT_EQ(ballCollider->material(), "Physics/Bouncy");
    EXPECT_EQ(ballCollider->SharedMaterial(), nullptr);
    EXPECT_NE(groundBox->SharedMaterial(), nullptr);
}

TEST_F(ColliderShapeTest, ABrokenMaterialFileLogsOnceAndGivesTheDefaultSurface) {
    // The closing brace is missing, so this isn't JSON at all. The next file parses, but has a
    // value out of range and a key that isn't known.
    WriteTemplate("Physics/Broken", R"({"bounciness": "high")");
    WriteTemplate("Physics/Odd", R"({"bounciness": -1, "grip": 2})");
    auto broken = world().LoadMaterial("Physics/Broken");
    auto again = world().LoadMaterial("Physics/Broken");
    auto odd = world().LoadMaterial("Physics/Odd");
    auto outside = world().LoadMaterial("../secret");
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(LineCount(log), 3) << log;
    EXPECT_EQ(broken, again);
    EXPECT_FLOAT_EQ(broken->friction, PhysicsMaterial2D::kDefaultFriction);
    EXPECT_FLOAT_EQ(odd->bounciness, PhysicsMaterial2D::kDefaultBounciness);
    EXPECT_NE(log.find("grip"), std::string::npos);
    // Each line names the file and says where it broke, as every JSON reader's lines do.
    EXPECT_NE(log.find("Broken.json: not valid JSON at line 1"), std::string::npos) << log;
    EXPECT_NE(log.find("\"bounciness\" must be a number of at least 0, got number -1"), std::string::npos) << log;
    EXPECT_FLOAT_EQ(outside->friction, PhysicsMaterial2D::kDefaultFriction);
}

}  // namespace
}  // namespace ov::test
