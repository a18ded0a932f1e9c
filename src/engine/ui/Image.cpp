/*
 * Hands the image, its sprite field and the new sprite to SwapSprite.
 */
#include "engine/ui/Image.h"

#include "engine/render/SpriteSwap.h"

namespace engine {

void Image::SetSprite(SpriteId to) {
    SwapSprite(*this, sprite, std::move(to));
}

} // namespace engine
