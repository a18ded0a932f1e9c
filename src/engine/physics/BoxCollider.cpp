/*
 * Describes a box to the Collider base by its full size.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

Collider::ShapeKind BoxCollider::shapeKind() const {
    return ShapeKind::Box;
}

Vec2 BoxCollider::localSize() const {
    return size;
}

} // namespace engine
