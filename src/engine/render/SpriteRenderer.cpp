/*
 * Resolves the renderer's sprite id through the scene's catalog on each call and derives the world
 * box from that entry and the transform.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteSwap.h"

#include <cmath>

namespace engine {

void SpriteRenderer::SetSprite(SpriteId to) {
    SwapSprite(*this, sprite, std::move(to));
}

const Sprite* SpriteRenderer::FindSprite() const {
    return sprite.empty() ? nullptr : SpriteCatalog::Find(scene(), sprite);
}

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    const Vec3 p = t.position();
    const Sprite* s = FindSprite();
    if (!s)
        return {{p.x, p.y}, {p.x, p.y}};
    const Vec3 scale = t.lossyScale();
    const float hx = 0.5f * s->size.x * std::fabs(scale.x);
    const float hy = 0.5f * s->size.y * std::fabs(scale.y);
    const float r = t.rotation() * kDegToRad;
    // Absolute cosine and sine give the upright box around the turned rectangle: half extents 2 by
    // 1 at 90 degrees become 1 by 2.
    const float c = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
    return Bounds::FromCenter({p.x, p.y}, {hx * c + hy * sn, hx * sn + hy * c});
}

} // namespace engine
