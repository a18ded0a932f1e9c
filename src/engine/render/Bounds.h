/*
 * Axis-aligned box arithmetic: builds a box from its centre, measures it, and tests it against
 * points and other boxes.
 */
#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in the xy plane, edges included.
struct Bounds {
    Vec2 min{};
    Vec2 max{};

    // `extents` are half sizes: centre (1, 2) with extents (3, 1) gives min (-2, 1) and max (4,
    // 3).
    static Bounds FromCenter(Vec2 center, Vec2 extents) {
        return {{center.x - extents.x, center.y - extents.y},
                {center.x + extents.x, center.y + extents.y}};
    }

    Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    Vec2 size() const { return {max.x - min.x, max.y - min.y}; }
    Vec2 extents() const { return {(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f}; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }

    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // Boxes that only touch along an edge count as intersecting.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

} // namespace engine
