#pragma once

#include "engine/core/Math.h"

namespace engine {

// What the engine knows of a piece of art: its size in world units, pivot at its centre, and the
// pixel density the window backend rasterises it at.
struct Sprite {
    Vec2 size{};
    float pixelsPerUnit = 100;

    Vec2 pixelSize() const { return {size.x * pixelsPerUnit, size.y * pixelsPerUnit}; }
};

} // namespace engine
