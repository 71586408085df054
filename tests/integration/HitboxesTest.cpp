// The "show hitboxes" choice: a switch of the settings screen, stored across a relaunch, and the
// --show-hitboxes flag, which shows the overlay for one run without storing anything; in a
// level the overlay outlines the robot's own collider.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "core/AccessibilitySettings.h"
#include "core/Gamemanager.h"
#include "core/PlayerController.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"
#include "render/ColliderOverlay.h"
#include "render/Renderer.h"
#include "ui/Text.h"

namespace ov::test {
namespace {

class HitboxesTest : public GameFixture {
protected:
    std::string State() {
        GameObject* o = app().engine().scene().Find("UICanvas/UISetting/Panel/HitboxesRow/State");
        return o ? o->GetComponent<Text>()->text : std::string("(none)");
    }
    bool Visible() { return app().engine().Require<ColliderOverlay>().Visible(); }
};

TEST_F(HitboxesTest, TheSwitchStoresTheChoiceAndTheOverlayComesBackAfterARelaunch) {
    EXPECT_FALSE(Visible()) << "off on a fresh data folder";
    Click("UICanvas/UIMain/SettingBtn");
    EXPECT_EQ(State(), "OFF");
    Click("UICanvas/UISetting/Panel/HitboxesRow/Switch/Knob");
    EXPECT_EQ(State(), "ON");
    EXPECT_EQ(prefs().GetInt(AccessibilitySettings::kShowHitboxesKey, 0), 1);
    EXPECT_TRUE(Visible()) << "shown at once, not only after a relaunch";

    Launch();
    EXPECT_TRUE(Visible()) << "the stored choice is applied at start";
    Click("UICanvas/UIMain/SettingBtn");
    EXPECT_EQ(State(), "ON");
    Click("UICanvas/UISetting/Panel/HitboxesRow/Switch/Knob");
    EXPECT_FALSE(Visible());
    EXPECT_EQ(prefs().GetInt(AccessibilitySettings::kShowHitboxesKey, 1), 0);
}

TEST_F(HitboxesTest, OnlyASwitchThatShowsOrHidesTheOverlayAsksForAFrame) {
    // A headless run draws only what it is asked for; the setting applied at start with the
    // overlay already hidden must not cost a whole frame of rasterised pictures.
    Renderer& renderer = app().engine().Require<Renderer>();
    ColliderOverlay& overlay = app().engine().Require<ColliderOverlay>();
    EXPECT_EQ(renderer.RenderedFrames(), 0u) << "nothing drawn through a headless start";
    struct Step {
        bool shown;
        uint64_t framesAfter;
    };
    for (const Step& step : {Step{false, 0}, Step{true, 1}, Step{true, 1}, Step{false, 2}}) {
        overlay.SetShown(step.shown);
        Run("frames 2");
        EXPECT_EQ(renderer.RenderedFrames(), step.framesAfter) << "after SetShown(" << step.shown << ")";
    }
}

TEST_F(HitboxesTest, TheFlagShowsTheOverlayForOneRunAndStoresNothing) {
    EXPECT_TRUE(AppOptions::Parse({"--headless", "--show-hitboxes"}).showHitboxes);
    EXPECT_FALSE(AppOptions::Parse({"--headless"}).showHitboxes);
    EXPECT_NE(AppOptions::Usage().find("--show-hitboxes"), std::string::npos);

    showHitboxes = true;
    Launch();
    EXPECT_TRUE(Visible());
    Click("UICanvas/UIMain/SettingBtn");
    EXPECT_EQ(State(), "OFF") << "the switch shows the stored choice, not the flag";
    EXPECT_EQ(prefs().GetInt(AccessibilitySettings::kShowHitboxesKey, 0), 0);

    showHitboxes = false;
    Launch();
    EXPECT_FALSE(Visible()) << "the next run without the flag";
}

TEST_F(HitboxesTest, InFlightTheRobotsColliderIsOutlinedInItsColour) {
    AccessibilitySettings::SetShowHitboxes(true);
    Run("load 1");
    Frames(2);
    Click("UICanvas/UIStart/StartBtn");  // the start screen's dimming goes
    Frames(6);
    PlayerController* player = Gamemanager::Instance()->GetPlayerController();
    ASSERT_NE(player, nullptr);
    const Collider* body = player->gameObject().GetComponent<Collider>();
    ASSERT_NE(body, nullptr);
    Renderer& renderer = app().engine().Require<Renderer>();
    renderer.RenderNow();
    // The middle of every edge of the robot's shape as the physics world holds it this frame.
    int edges = 0;
    app().engine().Require<PhysicsWorld>().ForEachShape([&](const PhysicsWorld::ShapeOutline& s) {
        if (s.collider != body) return;
        for (size_t i = 0; i < s.points.size(); ++i) {
            const Vec2 a = s.points[i], b = s.points[(i + 1) % s.points.size()];
            const Vec2 px = Camera::Main()->WorldToScreen(Vec3((a.x + b.x) / 2, (a.y + b.y) / 2, 0));
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const Color c = renderer.PixelAt(static_cast<int>(px.x) + dx, static_cast<int>(px.y) + dy);
                    found = std::abs(c.r - ColliderOverlay::kPlayerColor.r) < 0.03f &&
                            std::abs(c.g - ColliderOverlay::kPlayerColor.g) < 0.03f &&
                            std::abs(c.b - ColliderOverlay::kPlayerColor.b) < 0.03f;
                }
            EXPECT_TRUE(found) << "edge " << i << " at pixel " << px.x << ", " << px.y;
            ++edges;
        }
    });
    EXPECT_GE(edges, 3) << "the robot's collider is in the physics world";
}

}  // namespace
}  // namespace ov::test
