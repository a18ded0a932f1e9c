#pragma once

#include <cstdint>

namespace game {

// The screen edge a MarginSprites object is pinned to; middle leaves it where the scene put it.
enum class MarginSprite : std::int32_t { left = 0, right = 1, middle = 2 };

} // namespace game
