/*
 * Replaces a sprite id in place, logging the old and new ids before the overwrite; equal ids
 * change and log nothing.
 */
#include "engine/render/SpriteSwap.h"

#include "engine/core/Scene.h"

namespace engine {

void SwapSprite(const Component& owner, SpriteId& sprite, SpriteId to) {
    if (sprite == to)
        return;
    EventLog& events = owner.scene().events;
    if (events.Watches(owner.sceneObject()))
        events.EmitFor(owner.sceneObject(), "sprite", {{"from", sprite}, {"to", to}});
    sprite = std::move(to);
}

} // namespace engine
