#pragma once
// Moves its object along a path of points, at a steady speed in world units a second, while
// `follow` is on. The path is a polyline or a Catmull-Rom curve through the points; it loops
// (back to the first point and round again), goes back and forth, or stops at the end.
// Points are offsets from the local position the object had when the follower was created, so
// a moving obstacle can be placed anywhere and keeps its own path.
#include <vector>

#include "scene/Component.h"
#include "base/Math.h"
#include "templates/ComponentType.h"

namespace ov {

class SplineFollower : public Component {
    OV_COMPONENT(SplineFollower)
public:
    enum class WrapMode { Loop, PingPong, Once };
    enum class Shape { Linear, CatmullRom };

    /// Corners of the path, in the parent's units, relative to the starting local position.
    std::vector<Vec2> points;
    /// World units a second along the path (arc length); negative runs it backwards.
    float speed = 1;
    WrapMode wrapMode = WrapMode::Loop;
    Shape shape = Shape::Linear;
    /// Moving or held where it is.
    bool follow = true;
    /// Arc length travelled along the path, 0 at the first point.
    float distance = 0;

    /// Total arc length of one pass (a loop includes the way back to the first point).
    float Length();
    /// Offset on the path at arc length D, after wrapping.
    Vec2 Evaluate(float d);
    /// Moves by DT seconds of game time (when following) and places the object. The per-frame
    /// update calls it.
    void Advance(float dt);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Rebuild();
    Vec2 Raw(float u) const;  // u in [0, segments]
    float Wrap(float d) const;

    Vec3 origin_{};
    std::vector<Vec2> builtPoints_;
    Shape builtShape_ = Shape::Linear;
    WrapMode builtWrap_ = WrapMode::Loop;
    bool built_ = false;
    std::vector<float> table_;  // arc length at each sample, kSamples per segment
};

}  // namespace ov
