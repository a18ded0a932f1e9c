#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A rectangle centered on the offset, scaled by the world scale and turned with the object.
class BoxCollider : public Collider {
public:
    Vec2 size{1, 1}; // in local units

    BoxCollider() = default;
    explicit BoxCollider(Vec2 boxSize) : size(boxSize) {}

protected:
    ShapeKind shapeKind() const override;
    Vec2 localSize() const override;
};

} // namespace engine
