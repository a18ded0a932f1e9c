#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteId.h"

namespace engine {

struct Sprite;

// Draws a sprite of the catalog centred on its object, tinted by color. Lower sortingOrder draws
// first; see DrawList for the full order.
class SpriteRenderer : public Graphic {
public:
    SpriteId sprite;
    int sortingOrder = 0;
    bool flipX = false;

    // Another sprite: how the game swaps one, so that the swap of a watched object is reported.
    void SetSprite(SpriteId to);

    // The catalog entry of the sprite, or null when it is empty or unknown.
    const Sprite* FindSprite() const;
    // World box around the sprite: its size times |lossyScale|, turned by the world rotation.
    // An empty or unknown sprite gives an empty box at the object's position.
    Bounds bounds() const;
};

} // namespace engine
