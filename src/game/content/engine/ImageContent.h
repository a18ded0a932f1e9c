#pragma once

#include "engine/core/Math.h"
#include "engine/render/SpriteId.h"

namespace game {

// A UI object's picture (engine::Image), key "image".
struct ImageDef {
    engine::SpriteId sprite;
    engine::Color color{};
};

} // namespace game
