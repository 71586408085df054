#pragma once
// A collider's outline where it stands in the world, and distances to it: what the fairness
// rules and the level tools measure a level's hazards with.
#include "physics/Collider.h"

class ColliderShapes {
public:
    /// The collider's outline in the world, as it stands now; false when it has none.
    static bool World(const ov::Collider& c, ov::ColliderGeometry& g);
    static float SegmentDistance(ov::Vec2 p, ov::Vec2 a, ov::Vec2 b);
    /// Distance from P to an outline in the world; negative inside a polygon.
    static float Distance(const ov::ColliderGeometry& g, ov::Vec2 p);
};
