/*
 * Checks that polygons are cut into triangles correctly and that shapes built from points appear
 * on screen with their fill, outline, tint and transform. The Triangulate tests work on numbers
 * alone, comparing the count and summed area of the triangles with the polygon. The SpriteShape
 * tests set points on a component, run a frame and probe pixels, with the world origin at (160,
 * 90) and 20 pixels a unit. The L in kL serves both, since its notch shows up any triangle laid
 * across it.
 */
#include "RenderTestSupport.h"
#include "render/SpriteShape.h"
#include "render/Triangulator.h"

namespace ov::test {
namespace {

// Each triangle counts with its absolute area, so overlaps make the sum too large instead of
// cancelling out, and gaps make it too small. The indices refer to the polygon as it was passed
// in, repeated points included.
float TriangleArea2(const std::vector<Vec2>& p, const std::vector<int>& tri) {
    float a = 0;
    for (size_t i = 0; i + 2 < tri.size(); i += 3) a += std::fabs(SignedArea2({p[tri[i]], p[tri[i + 1]], p[tri[i + 2]]}));
    return a;
}

// An L: a 4 x 4 square with its top-right 2 x 2 quarter cut away.
const std::vector<Vec2> kL{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};

// A polygon with n real corners needs n - 2 triangles, so the L's six give 4. In the last case the
// point in mid-edge and the closing repeat are not corners: six points leave four corners and 2
// triangles.
TEST(Triangulate, ConcaveAndConvexPolygonsAreCoveredExactlyInEitherWinding) {
    struct Case {
        const char* what;
        std::vector<Vec2> polygon;
        size_t triangles;
    };
    std::vector<Vec2> lClockwise(kL.rbegin(), kL.rend());
    const Case cases[] = {
        {"L counter-clockwise", kL, 4},
        {"L clockwise", lClockwise, 4},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
        {"arrow", {{0, 0}, {3, 1}, {0, 2}, {1, 1}}, 2},
        {"collinear points and a closing repeat", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 2},
    };
    for (const Case& c : cases) {
        const std::vector<int> tri = Triangulate(c.polygon);
        EXPECT_EQ(tri.size(), c.triangles * 3) << c.what;
        EXPECT_NEAR(TriangleArea2(c.polygon, tri), std::fabs(SignedArea2(c.polygon)), 1e-4f) << c.what;
    }
}

// No points, too few, all on one line, all the same, or one that is not a number: none of these
// encloses an area, and the result must be empty.
TEST(Triangulate, DegeneratePolygonsGiveNoTriangles) {
    const std::vector<Vec2> cases[] = {{}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {0, 0}, {0, 0}},
                                       {{0, 0}, {NAN, 1}, {1, 0}}};
    for (const auto& p : cases) EXPECT_TRUE(Triangulate(p).empty());
}

class SpriteShapeTest : public RenderFixture {};

TEST_F(SpriteShapeTest, ConcaveShapeFillsItsInsideAndLeavesTheNotchEmpty) {
    // The L from (0, 0) to (4, 4) units: pixels x 160..240, y 10..90 on screen.
    auto* shape = Object("L")->AddComponent<SpriteShape>();
    shape->points = kL;
    shape->fillColor = kGreen;
    shape->edgeWidth = 0;
    Frame();
    // The elbow is at pixel (200, 50). The last probe here and the second empty one lie five
    // pixels to either side of it, so a fill cutting across the corner fails.
    const int filled[][2] = {{165, 85}, {235, 85}, {165, 15}, {195, 55}};  // corners of the L, its elbow
    for (auto [x, y] : filled) EXPECT_TRUE(Near(Pixel(x, y), kGreen)) << x << "," << y;
    const int empty[][2] = {{225, 25}, {205, 45}, {155, 50}};  // the cut-away quarter, and outside
    for (auto [x, y] : empty) EXPECT_TRUE(Near(Pixel(x, y), kBackground)) << x << "," << y;
}

TEST_F(SpriteShapeTest, OutlineIsDrawnInEdgeColourAndColourTintsTheWholeShape) {
    auto* shape = Object("box", {-2, -2, 0})->AddComponent<SpriteShape>();
    shape->points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    shape->fillColor = {1, 1, 1, 1};
    shape->edgeColor = kBlue;
    shape->edgeWidth = 0.5f;  // 10 pixels across each edge
    Frame();
    EXPECT_TRUE(Near(Pixel(160, 90), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(Pixel(121, 90), kBlue)) << Describe(Pixel(121, 90));  // on the left edge
    shape->color = kRed;  // a hit
    Frame();
    EXPECT_TRUE(Near(Pixel(160, 90), kRed));
    // The tint multiplies each channel, so blue (0, 0, 1) times red (1, 0, 0) leaves nothing.
    // Comparing with kBackground relies on the background being black as well.
    EXPECT_TRUE(Near(Pixel(121, 90), kBackground)) << "blue edge times red is black";
}

TEST_F(SpriteShapeTest, OpenShapeDrawsOnlyItsLine) {
    auto* shape = Object("line")->AddComponent<SpriteShape>();
    shape->points = {{-2, 0}, {2, 0}, {2, 2}};
    shape->closed = false;
    shape->fillColor = kGreen;
    shape->edgeColor = kRed;
    shape->edgeWidth = 0.25f;
    Frame();
    EXPECT_TRUE(Near(Pixel(150, 90), kRed));
    // Joining the ends would enclose a triangle that holds this pixel, since its slanted side
    // passes column 190 at row 55. The pixel is also clear of both 5 pixel wide lines.
    EXPECT_TRUE(Near(Pixel(190, 80), kBackground)) << "no fill inside the open outline";
}

TEST_F(SpriteShapeTest, ShapeFollowsItsObjectsTransform) {
    GameObject* o = Object("box", {2, 0, 0});
    o->SetLocalScale({2, 2, 1});
    auto* shape = o->AddComponent<SpriteShape>();
    shape->points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    shape->fillColor = kGreen;
    shape->edgeWidth = 0;
    Frame();
    // Without the scale the box would cover only 190..210, so this pixel near the corner needs
    // both the position and the scale.
    EXPECT_TRUE(Near(Pixel(182, 72), kGreen));   // 2 units wide around x = 2: pixels 180..220
    EXPECT_TRUE(Near(Pixel(177, 90), kBackground));
}

}  // namespace
}  // namespace ov::test
