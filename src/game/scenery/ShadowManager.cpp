/*
 * Keeps a sprite at a fixed x distance from its follower and sets its alpha from the height
 * between them. Start takes that distance through SetFollow, and Update reuses it each frame,
 * leaving y and z alone.
 */
#include "game/scenery/ShadowManager.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace game {

void ShadowManager::Start() {
    SetFollow(true);
}

void ShadowManager::SetFollow(bool value) {
    isFollow = value;
    if (follower)
        offsetPoint = transform().position().x - follower->transform().position().x;
}

void ShadowManager::Update() {
    if (!isFollow || !follower)
        return;
    const engine::Vec3 hero = follower->transform().position();
    engine::Vec3 p = transform().position();
    p.x = hero.x + offsetPoint;
    transform().SetPosition(p);
    if (!mySprite)
        return;
    // Not clamped: two units up and beyond it is simply fully transparent.
    const bool outside = p.x < range.x || p.x > range.y;
    // A height gap of 0.5 gives an alpha of 0.75, and a gap of 2 gives 0.
    mySprite->color.a = outside ? 0.0f : 1.0f - 0.5f * std::fabs(hero.y - p.y);
}

} // namespace game
