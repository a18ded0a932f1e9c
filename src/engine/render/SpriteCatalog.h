#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteId.h"

#include <unordered_map>

namespace engine {

// The sprites a scene can draw, by id. The content loader fills it; renderers, images and the
// window backend read it through scene.System<SpriteCatalog>(). It does nothing per frame.
class SpriteCatalog : public SceneSystem {
public:
    explicit SpriteCatalog(Scene&) {}
    Phase phase() const override { return Phase::Late; }
    void Step(Scene&, float) override {}

    // Adds or replaces a sprite; throws std::invalid_argument on an empty id, a negative or
    // non-finite size or a density that is not positive.
    void Define(const SpriteId& id, const Sprite& sprite);
    // The sprite of that id, or null for an unknown or empty id.
    const Sprite* Find(const SpriteId& id) const;
    std::size_t count() const { return sprites_.size(); }

    // Looks the sprite up in the scene's catalog; null when the scene has none.
    static const Sprite* Find(const Scene& scene, const SpriteId& id);

private:
    std::unordered_map<SpriteId, Sprite> sprites_;
};

} // namespace engine
