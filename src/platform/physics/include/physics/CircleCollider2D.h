#pragma once
#include "physics/Collider.h"

namespace ov {

/// A circle of RADIUS centred on OFFSET; scaled by the larger of the object's two scales.
class CircleCollider2D : public Collider {
    OV_COMPONENT(CircleCollider2D)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    bool Describe(ColliderGeometry& out, std::string& error) const override;

    static void DeclareFields(TypeBuilder<CircleCollider2D>& t);

protected:
    bool OwnShapeChanged() const override { return !SameBits(radius_, builtRadius_); }
    void RememberOwnShape() override { builtRadius_ = radius_; }

private:
    float radius_ = 0.5f;
    float builtRadius_ = 0;
};

}  // namespace ov
