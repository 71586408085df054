#pragma once
// Turns designer outlines into shapes Box2D takes without tripping an assert: validation with a
// reason for the log, and the split of concave or many-cornered polygons into convex pieces of at
// most 8 corners (ear clipping into triangles, then greedy merging of neighbours while convex).
#include <string>
#include <vector>

#include "base/Math.h"

namespace ov {

class PolygonDecomposition {
public:
    /// Box2D's b2_linearSlop: the shortest edge worth simulating.
    static constexpr float kLinearSlop = 0.005f;
    /// Box2D's b2_maxPolygonVertices.
    static constexpr int kMaxVertices = 8;
    /// Smallest area of a polygon or piece, in square metres.
    static constexpr float kMinArea = kLinearSlop * kLinearSlop;

    /// Validates a closed outline (either winding) and splits it into counter-clockwise convex
    /// pieces of at most kMaxVertices corners. False with the reason when the outline is refused.
    static bool Decompose(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces,
                          std::string& error);
    /// Validates an open line of segments.
    static bool CheckChain(const std::vector<Vec2>& points, std::string& error);
    /// True when Box2D's polygon builder accepts PIECE as it is (welding, hull, edges, area).
    static bool IsAcceptedByBox2D(const std::vector<Vec2>& piece);
};

}  // namespace ov
