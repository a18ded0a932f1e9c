#pragma once

#include "engine/core/Math.h"

namespace game {

// A trigger (engine::BoxCollider or engine::CircleCollider), key "collider".
struct ColliderDef {
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    engine::Vec2 size{1, 1}; // box
    float radius = 0.5f;     // circle
    engine::Vec2 offset{};
    bool dynamic = false;
};

} // namespace game
