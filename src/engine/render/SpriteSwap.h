#pragma once

#include "engine/render/SpriteId.h"

namespace engine {

class Component;

// Gives a sprite or an image another sprite and reports the swap of a watched object ("sprite",
// from and to), so that a frozen bomb or a new outfit can be seen from outside the code.
void SwapSprite(const Component& owner, SpriteId& sprite, SpriteId to);

} // namespace engine
