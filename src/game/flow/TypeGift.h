#pragma once

#include <cstdint>

namespace game {

// What the score board hands out after a level.
enum class TypeGift : std::int32_t { nothing = 0, random = 1, clothes = 2, slotMachine = 3 };

} // namespace game
