#pragma once

#include "engine/render/SpriteId.h"

#include <vector>

namespace game {

// A clothing part of the hero (ClotheManager), key "clothes": it swaps its own sprite.
struct ClothesDef {
    std::vector<engine::SpriteId> listClothes; // one per outfit
};

} // namespace game
