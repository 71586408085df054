// The collider overlay outlines what the physics world holds, coloured by what each shape is,
// and draws nothing while hidden. The camera sees 20 pixels a unit with world (0, 0) at pixel
// (160, 90), so a shape's edge lands on a known pixel.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PolygonCollider2D.h"
#include "physics/PhysicsWorld.h"
#include "render/ColliderOverlay.h"

namespace ov::test {
namespace {

class ColliderOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = EngineSetup{.dataDir = data.path() / "data",
                             .assetsDir = data.path() / "assets",
                             .parts = {EnginePart::Physics, EnginePart::Renderer},
                             .width = 320,
                             .height = 180}
                     .Build();
        GameObject* cam = engine->scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->SetLocalPosition({0, 0, -10});
        Camera* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 4.5f;
        camera->backgroundColor = kBackground;

        // A wall left of the middle, a ring-like trigger in it, the player right of it (its
        // collider on a child of the tagged object, as the game's robot has).
        GameObject* wall = engine->scene().CreateObject("Wall");
        wall->SetLocalPosition({-4, 0, 0});
        wall->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        GameObject* ring = engine->scene().CreateObject("Ring");
        ring->AddComponent<CircleCollider2D>()->SetRadius(1);
        ring->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
        GameObject* player = engine->scene().CreateObject("Player");
        player->tag = "Player";
        player->SetLocalPosition({4, 0, 0});
        engine->scene().CreateObject("Body", player)->AddComponent<CircleCollider2D>()->SetRadius(1);
        engine->Require<PhysicsWorld>().Sync();
    }
    /// Whether a pixel within one of (X, Y) has COLOR: where a slanted 2-pixel line falls on
    /// its exact point is up to the rasteriser.
    bool DrawnNear(int x, int y, Color color) {
        Drawn(x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Near(engine->Require<Renderer>().PixelAt(x + dx, y + dy), color)) return true;
        return false;
    }
    Color Drawn(int x, int y) {
        Renderer& r = engine->Require<Renderer>();
        r.RequestFrame();
        engine->Frame(1 / 60.f);
        return r.PixelAt(x, y);
    }

    TempDir data;
    std::unique_ptr<Engine> engine;
};

TEST_F(ColliderOverlayTest, OutlinesEachColliderInTheColourOfItsKindAndLeavesItsInsideAlone) {
    ColliderOverlay& overlay = engine->Require<ColliderOverlay>();
    overlay.SetShown(true);
    struct Case {
        const char* what;
        int x, y;
        Color expected;
    } cases[] = {
        {"the wall's left edge (x -5)", 60, 90, ColliderOverlay::kSolidColor},
        {"the wall's top edge (y 1)", 80, 70, ColliderOverlay::kSolidColor},
        {"inside the wall", 70, 80, kBackground},
        {"the trigger's top (y 1)", 160, 70, ColliderOverlay::kTriggerColor},
        {"the player's top, a child of the tagged object", 240, 70, ColliderOverlay::kPlayerColor},
        {"open air between them", 200, 40, kBackground},
    };
    for (const Case& c : cases) {
        if (Near(c.expected, kBackground))
            EXPECT_TRUE(Near(Drawn(c.x, c.y), kBackground)) << c.what << ": " << Describe(Drawn(c.x, c.y));
        else
            EXPECT_TRUE(DrawnNear(c.x, c.y, c.expected)) << c.what << ": " << Describe(Drawn(c.x, c.y));
    }
}

TEST_F(ColliderOverlayTest, DrawsOnlyWhileTheSettingOrTheCommandLineAsks) {
    ColliderOverlay& overlay = engine->Require<ColliderOverlay>();
    EXPECT_TRUE(Near(Drawn(60, 90), kBackground)) << "hidden by default";
    overlay.SetShown(true);
    EXPECT_TRUE(Near(Drawn(60, 90), ColliderOverlay::kSolidColor));
    overlay.SetShown(false);
    EXPECT_TRUE(Near(Drawn(60, 90), kBackground)) << "hidden again";
    overlay.SetForced(true);
    EXPECT_TRUE(Near(Drawn(60, 90), ColliderOverlay::kSolidColor)) << "the command line shows it with the setting off";
}

TEST_F(ColliderOverlayTest, ASplitOutlineIsDrawnByItsEdgesNotByTheSeamsOfItsPieces) {
    // An L of 4 units a side in the free space below the others: concave, so Box2D holds pieces.
    GameObject* ell = engine->scene().CreateObject("Ell");
    ell->SetLocalPosition({-2, -4, 0});
    ell->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}});
    engine->Require<PhysicsWorld>().Sync();
    ASSERT_GE(engine->scene().Find("Ell")->GetComponent<PolygonCollider2D>()->FixtureCount(), 2u);
    engine->Require<ColliderOverlay>().SetShown(true);
    EXPECT_TRUE(DrawnNear(160, 170, ColliderOverlay::kSolidColor)) << "the L's bottom edge (y -4)";
    EXPECT_TRUE(DrawnNear(120, 130, ColliderOverlay::kSolidColor)) << "its left edge (x -2)";
    EXPECT_TRUE(DrawnNear(170, 150, ColliderOverlay::kSolidColor)) << "the top of its foot (y -3)";
    // Inside the L (upright x -2..-1, foot y -4..-3), 3 pixels or more from its outline, where
    // any seam between its pieces runs: no line there at the outline's strength.
    Drawn(0, 0);
    int inside = 0;
    for (int x = 123; x <= 197; ++x)
        for (int y = 113; y <= 167; ++y) {
            if (x > 137 && y < 153) continue;  // beside the upright, outside the L
            ++inside;
            EXPECT_FALSE(Near(engine->Require<Renderer>().PixelAt(x, y), ColliderOverlay::kSolidColor))
                << "pixel " << x << ", " << y << " inside the L";
        }
    EXPECT_GT(inside, 1000);
}

TEST_F(ColliderOverlayTest, FollowsABodyThatMoved) {
    ColliderOverlay& overlay = engine->Require<ColliderOverlay>();
    overlay.SetShown(true);
    engine->scene().Find("Wall")->SetLocalPosition({-4, 3, 0});
    engine->Require<PhysicsWorld>().Sync();
    EXPECT_TRUE(Near(Drawn(80, 10), ColliderOverlay::kSolidColor)) << "the top edge, now at y 4";
    EXPECT_TRUE(Near(Drawn(80, 70), kBackground)) << "the old top edge";
}

}  // namespace
}  // namespace ov::test
