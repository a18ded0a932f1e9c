/*
 * Gives Collider2D a box shape and its size in local units.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

Collider2D::ShapeKind BoxCollider2D::shapeKind() const {
    return ShapeKind::Box;
}

Vec2 BoxCollider2D::localSize() const {
    return size;
}

} // namespace engine
