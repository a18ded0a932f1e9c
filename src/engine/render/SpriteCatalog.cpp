/*
 * Checks each sprite before it enters the id map, so lookups hand out only entries with finite
 * sizes and a positive density; the scene lookup finds the catalog first and then asks it.
 */
#include "engine/render/SpriteCatalog.h"

#include <cmath>
#include <stdexcept>

namespace engine {

void SpriteCatalog::Define(const SpriteId& id, const Sprite& sprite) {
    if (id.empty())
        throw std::invalid_argument("SpriteCatalog: a sprite needs an id");
    // Zero passes, so a sprite may have no area; NaN and infinity fail isfinite.
    const bool sizeOk = std::isfinite(sprite.size.x) && std::isfinite(sprite.size.y) &&
                        sprite.size.x >= 0 && sprite.size.y >= 0;
    if (!sizeOk)
        throw std::invalid_argument("SpriteCatalog: sprite '" + id +
                                    "' needs a finite size of at least 0");
    if (!(std::isfinite(sprite.pixelsPerUnit) && sprite.pixelsPerUnit > 0))
        throw std::invalid_argument("SpriteCatalog: sprite '" + id +
                                    "' needs a positive pixels-per-unit");
    sprites_[id] = sprite;
}

const Sprite* SpriteCatalog::Find(const SpriteId& id) const {
    auto it = sprites_.find(id);
    // Points into the map, so redefining the same id changes what a held pointer shows.
    return it == sprites_.end() ? nullptr : &it->second;
}

const Sprite* SpriteCatalog::Find(const Scene& scene, const SpriteId& id) {
    const SpriteCatalog* catalog = scene.FindSystem<SpriteCatalog>();
    return catalog ? catalog->Find(id) : nullptr;
}

} // namespace engine
