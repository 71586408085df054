#pragma once
// Draws moving bodies between their last two physics steps. Physics steps at 50 Hz and frames
// come at any rate, so a body drawn where the last step left it stands still in some frames and
// jumps in others; drawn at the pose that lies the frame's share of a step between the last two,
// it moves evenly. Only the drawing sees it: the pose is put on the body's object for the render
// phase and put back bit for bit after it, so physics, contacts, game code and replays never do.
//
// A body whose object was moved since its last step (a tween, a teleport) is drawn where it is.
#include <vector>

#include "engine/Subsystem.h"
#include "base/Math.h"
#include "scene/Object.h"

namespace ov {

class GameObject;
class Rigidbody2D;

class BodyInterpolation : public Subsystem {
public:
    /// Must join the frame loop after the physics world and before the renderer.
    void PhysicsStep(float dt) override;
    void Render() override;
    void AfterRender() override;

    /// Bodies followed now (dynamic and kinematic ones).
    size_t TrackedCount() const { return tracks_.size(); }

private:
    struct Pose {
        Vec2 position;
        float rotation = 0;  // world degrees
    };
    struct Track {
        Handle<Rigidbody2D> body;
        Handle<GameObject> owner;
        Pose from, to;
    };
    struct Saved {
        Handle<GameObject> owner;
        Vec3 localPosition, localEulerAngles;
    };

    std::vector<Track> tracks_;
    std::vector<Track> nextScratch_;  // the next list, kept so that a step allocates nothing
    std::vector<Saved> saved_;
};

}  // namespace ov
