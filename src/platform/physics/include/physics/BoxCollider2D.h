/*
 * Adds a size to the common collider fields and tells the base class whether that size has changed
 * since the shape was last built.
 */
#pragma once
#include "physics/Collider.h"

namespace ov {

/// A rectangle of SIZE centred on OFFSET.
class BoxCollider2D : public Collider {
    OV_COMPONENT(BoxCollider2D)
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

    bool Describe(ColliderGeometry& out, std::string& error) const override;

    static void DeclareFields(TypeBuilder<BoxCollider2D>& t);

protected:
    bool OwnShapeChanged() const override { return !SameBits(size_, builtSize_); }
    void RememberOwnShape() override { builtSize_ = size_; }

private:
    Vec2 size_{1, 1};
    // Size as of the last build, kept for comparison.
    Vec2 builtSize_;
};

}  // namespace ov
