#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A circle centered on the offset; its radius grows with the larger of the world scale's |x|
// and |y|, so it stays a circle under uneven scale.
class CircleCollider : public Collider {
public:
    float radius = 0.5f; // in local units

    CircleCollider() = default;
    explicit CircleCollider(float circleRadius) : radius(circleRadius) {}

protected:
    ShapeKind shapeKind() const override;
    Vec2 localSize() const override;
};

} // namespace engine
