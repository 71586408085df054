/*
 * Checks the camera's conversions between pixels and world points, and which camera counts as the
 * main one. The fixture supplies a renderer and a tagged camera; tests change its size, place or
 * state and convert again. Pixels count down from the top left, while world y points up.
 */
#include "RenderTestSupport.h"

namespace ov::test {
namespace {

struct ViewCase {
    float size;
    Vec3 cameraAt;
    Vec2 screen;
};

class CameraTest : public RenderFixture {};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripAtEverySizeAndPosition) {
    const ViewCase cases[] = {
        {5, {0, 0, -10}, {1280, 720}},     {6.75f, {3, -2, -10}, {1920, 1080}}, {9, {-40, 12, -10}, {1024, 768}},
        {21.33f, {0, 0.54f, -10}, {720, 1280}}, {0.5f, {100, 100, 0}, {320, 180}},
    };
    for (const ViewCase& c : cases) {
        camera->orthographicSize = c.size;
        camera->gameObject().SetLocalPosition(c.cameraAt);
        // The point (13.5, 700.25) lies below the 320 x 180 screen, so the round trip also covers
        // points outside the view; nothing may be clamped.
        for (Vec2 px : {Vec2{0, 0}, Vec2{c.screen.x, c.screen.y}, Vec2{13.5f, 700.25f}, c.screen * 0.5f}) {
            const Vec3 w = camera->ScreenToWorld(px, c.screen);
            const Vec2 back = camera->WorldToScreen(w, c.screen);
            EXPECT_NEAR(back.x, px.x, 1e-2f) << "size " << c.size;
            EXPECT_NEAR(back.y, px.y, 1e-2f) << "size " << c.size;
            EXPECT_EQ(w.z, 0.0f);
        }
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeightWithYUpInTheWorld) {
    camera->orthographicSize = 6.75f;
    camera->gameObject().SetLocalPosition({2, 1, -10});
    const Vec2 screen{1920, 1080};
    // The middle of the screen is the camera's position; the top edge is size units above it.
    const Vec3 centre = camera->ScreenToWorld({960, 540}, screen);
    EXPECT_NEAR(centre.x, 2, 1e-4f);
    EXPECT_NEAR(centre.y, 1, 1e-4f);
    const Vec3 topLeft = camera->ScreenToWorld({0, 0}, screen);
    EXPECT_NEAR(topLeft.y, 1 + 6.75f, 1e-4f);
    // At 16:9 the visible width is 24 units.
    EXPECT_NEAR(topLeft.x, 2 - 12, 1e-4f);
    // One unit is 540 / 6.75 = 80 pixels, so a point one unit above the camera lands near y = 460.
    const Vec2 above = camera->WorldToScreen({2, 2}, screen);
    EXPECT_LT(above.y, 540);
}

// The fixture's output is 320 x 180 at 20 pixels a unit, so (1, 1) lands at 160 + 20 and 90 - 20.
// Doubling the output doubles the scale: 320 + 40 = 360.
TEST_F(CameraTest, ConversionsWithoutAScreenSizeUseTheRenderersOutput) {
    const Vec2 px = camera->WorldToScreen({1, 1});
    EXPECT_FLOAT_EQ(px.x, 180);
    EXPECT_FLOAT_EQ(px.y, 70);
    renderer->SetSize(640, 360);
    EXPECT_FLOAT_EQ(camera->WorldToScreen({1, 1}).x, 360);
}

TEST_F(CameraTest, MainCameraIsTheFirstActiveOneTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), camera);
    GameObject* other = Object("Other Camera");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera) << "untagged cameras are not main";
    other->tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), camera) << "the first tagged one wins";
    // Main follows the current state: an inactive object or a disabled component drops out at the
    // next call.
    camera->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// The scale is screen height over twice the size, which has no finite value at 0; the result need
// only be finite.
TEST_F(CameraTest, ANonPositiveSizeDoesNotDivideByZero) {
    camera->orthographicSize = 0;
    const Vec3 w = camera->ScreenToWorld({10, 10}, {320, 180});
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
}

}  // namespace
}  // namespace ov::test
