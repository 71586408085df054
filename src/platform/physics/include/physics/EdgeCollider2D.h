#pragma once
#include "physics/PointListCollider.h"

namespace ov {

/// An open line through POINTS (2 or more), moved by OFFSET; solid from both sides.
class EdgeCollider2D : public PointListCollider {
    OV_COMPONENT(EdgeCollider2D)
public:
    EdgeCollider2D() : PointListCollider(ColliderGeometry::Kind::Chain, 2, {{-0.5f, 0}, {0.5f, 0}}) {}

    static void DeclareFields(TypeBuilder<EdgeCollider2D>& t) { DeclarePointFields(t); }
};

}  // namespace ov
