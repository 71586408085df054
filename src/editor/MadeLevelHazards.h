#pragma once
// Where everything that kills in a made level is at each moment after its section appears, worked
// out from the pieces' own settings the way the game animates the templates MadeLevelTemplate
// writes: a path follower's point on its path (to and fro along straight lines, from its start
// distance), an animation clip's pose at the clip time (the phase plus the time since the section
// came up, keys blended linearly), a laser gate's beam only while it is on. Also the section's
// frame: the floor, the ceiling and the right wall. Coordinates are the section's own.
#include <vector>

#include "base/Math.h"
#include "editor/MadeLevel.h"

class MadeLevelHazards {
public:
    /// One lethal shape: a circle (centre, radius) or a polygon (its corners, in order).
    struct Shape {
        bool circle = false;
        std::vector<ov::Vec2> points;
        float radius = 0;
        int piece = -1;               // index in the section, -1 for the frame
        float box[4] = {0, 0, 0, 0};  // x0, y0, x1, y1 round it
    };

    explicit MadeLevelHazards(const MadeLevel& level);

    int Sections() const { return static_cast<int>(fixed_.size()); }
    /// The shapes of SECTION (from 1) that stand still: the frame and the pieces that never move.
    const std::vector<Shape>& Fixed(int section) const { return fixed_[static_cast<size_t>(section - 1)]; }
    /// Whether SECTION holds anything that moves.
    bool HasMovers(int section) const { return !movers_[static_cast<size_t>(section - 1)].empty(); }
    /// The moving shapes of SECTION, T seconds after it appeared, added to OUT.
    void Moving(int section, float t, std::vector<Shape>& out) const;

    /// Distance from P to SHAPE (negative inside a polygon).
    static float Distance(const Shape& shape, ov::Vec2 p);
    /// The shapes of piece INDEX of SECTION at T seconds (the frame for -1), added to OUT.
    void PieceAt(int section, int index, float t, std::vector<Shape>& out) const;

private:
    MadeLevel level_;
    std::vector<std::vector<Shape>> fixed_;
    std::vector<std::vector<int>> movers_;  // piece indices per section
};
