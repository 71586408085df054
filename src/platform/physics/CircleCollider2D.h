#pragma once
#include "physics/Collider.h"

namespace ov {

/// A circle of RADIUS centred on OFFSET; scaled by the larger of the object's two scales.
class CircleCollider2D : public Collider {
    OV_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;

    bool Describe(ColliderGeometry& out, std::string& error) const override;

protected:
    bool ShapeFieldsChanged() const override;
    void RememberShapeFields() override;

private:
    float builtRadius_ = 0;
    Vec2 builtOffset_;
};

}  // namespace ov
