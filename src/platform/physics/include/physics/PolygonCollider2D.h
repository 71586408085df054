#pragma once
#include "physics/PointListCollider.h"

namespace ov {

/// A simple polygon (convex or not, either winding) through POINTS (3 or more), moved by OFFSET.
/// Concave outlines and those with more than 8 corners are split into convex pieces.
class PolygonCollider2D : public PointListCollider {
    OV_COMPONENT(PolygonCollider2D)
public:
    PolygonCollider2D()
        : PointListCollider(ColliderGeometry::Kind::Polygon, 3, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {}

    static void DeclareFields(TypeBuilder<PolygonCollider2D>& t) { DeclarePointFields(t); }
};

}  // namespace ov
