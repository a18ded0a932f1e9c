/*
 * Describes a circle to the Collider base, its radius filling both components.
 */
#include "engine/physics/CircleCollider.h"

namespace engine {

Collider::ShapeKind CircleCollider::shapeKind() const {
    return ShapeKind::Circle;
}

Vec2 CircleCollider::localSize() const {
    return {radius, radius};
}

} // namespace engine
