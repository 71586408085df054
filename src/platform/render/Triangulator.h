#pragma once
// Triangles of a simple polygon (convex or concave, either winding) by ear clipping.
#include <vector>

#include "base/Math.h"

namespace ov {

/// Index triples into POLYGON, counter-clockwise. Repeated and collinear points are skipped; a
/// polygon with fewer than three distinct corners, or one that crosses itself badly enough
/// that no ear is left, yields the triangles found so far.
std::vector<int> Triangulate(const std::vector<Vec2>& polygon);

/// Twice the signed area: positive for counter-clockwise (y up).
float SignedArea2(const std::vector<Vec2>& polygon);

}  // namespace ov
