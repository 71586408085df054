#pragma once
#include "physics/Collider.h"

namespace ov {

/// A rectangle of SIZE centred on OFFSET.
class BoxCollider2D : public Collider {
    OV_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};

    bool Describe(ColliderGeometry& out, std::string& error) const override;

protected:
    bool ShapeFieldsChanged() const override;
    void RememberShapeFields() override;

private:
    Vec2 builtSize_, builtOffset_;
};

}  // namespace ov
