#pragma once

#include "engine/core/Math.h"
#include "engine/render/SpriteId.h"

namespace game {

// A world object's sprite (engine::SpriteRenderer), key "sprite".
struct SpriteRendererDef {
    engine::SpriteId sprite;
    int sortingOrder = 0;
    engine::Color color{};
    bool flipX = false;
};

} // namespace game
