#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle centered on the offset, scaled by the world scale and turned with the object.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1}; // in local units

    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 boxSize) : size(boxSize) {}

protected:
    ShapeKind shapeKind() const override;
    Vec2 localSize() const override;
};

} // namespace engine
