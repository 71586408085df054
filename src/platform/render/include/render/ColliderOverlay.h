#pragma once
// The "show hitboxes" picture: every collider of the physics world outlined over the world, as
// Box2D holds it at the frame's moment, in the manner of a physics debug draw. Drawn as an
// overlay just under the UI (the HUD stays readable), through the main camera, 2 px lines on a
// dark under-stroke so they read on light skies and dark caves alike. Colours by what a shape is
// to the player: the player's own (colliders on objects tagged playerTag), triggers (sensors:
// rings, doors) and solids (everything else; every solid of a level ends a run).
//
//   engine.Require<ColliderOverlay>().SetShown(true);   // the game's stored setting
//   engine.Require<ColliderOverlay>().SetForced(true);  // --show-hitboxes
#include <string>

#include "base/Math.h"
#include "engine/Subsystem.h"
#include "physics/PhysicsWorld.h"
#include "render/Renderer.h"

namespace ov {

class Engine;
class Painter;

class ColliderOverlay : public Subsystem {
public:
    enum class Kind { Player, Trigger, Solid };
    static constexpr Color kPlayerColor{0.24f, 0.96f, 1.0f, 1};  // cyan
    static constexpr Color kTriggerColor{0.49f, 1.0f, 0.3f, 1};  // lime
    static constexpr Color kSolidColor{1.0f, 0.88f, 0.3f, 1};    // yellow: not the art's red or violet
    static constexpr Color kUnderColor{0.06f, 0.04f, 0.12f, 0.75f};
    /// Under the canvases (UISystem::kOverlayOrder).
    static constexpr int kOrder = -1;
    /// Opacity of the edges between the convex pieces of a split outline.
    static constexpr float kInnerAlpha = 0.4f;
    /// Segments of a drawn circle.
    static constexpr int kCircleSegments = 28;

    explicit ColliderOverlay(Engine& engine);
    ~ColliderOverlay() override;
    ColliderOverlay(const ColliderOverlay&) = delete;
    ColliderOverlay& operator=(const ColliderOverlay&) = delete;

    /// The player's setting.
    void SetShown(bool shown);
    /// The command line's: drawn whatever the setting says.
    void SetForced(bool forced);
    bool Visible() const { return shown_ || forced_; }

    /// Colliders of objects with this tag (or under one) are the player's.
    std::string playerTag = "Player";

    Kind KindOf(const PhysicsWorld::ShapeOutline& shape) const;
    static Color ColorOf(Kind kind);
    /// Line width in pixels for a frame of SCREEN pixels (2 at 720 lines, more on taller frames).
    static float LineWidth(Vec2 screen);

private:
    void Update();
    void Draw(Painter& painter) const;

    Engine& engine_;
    bool shown_ = false;
    bool forced_ = false;
    DrawerId drawer_ = 0;
};

}  // namespace ov
