/*
 * Gives Collider2D a circle shape, with the local radius in both size components.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

Collider2D::ShapeKind CircleCollider2D::shapeKind() const {
    return ShapeKind::Circle;
}

Vec2 CircleCollider2D::localSize() const {
    return {radius, radius};
}

} // namespace engine
