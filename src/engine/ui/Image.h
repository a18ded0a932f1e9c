#pragma once

#include "engine/render/Graphic.h"
#include "engine/render/SpriteId.h"

namespace engine {

// A sprite stretched over its object's UIRect; a plain tinted rectangle when the sprite is
// empty. Hidden by disabling the component, as any component.
class Image : public Graphic {
public:
    SpriteId sprite;

    // Another sprite: how the game swaps one, so that the swap of a watched object is reported.
    void SetSprite(SpriteId to);
};

} // namespace engine
