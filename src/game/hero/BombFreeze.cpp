/*
 * Freezes the bomb by swapping its sprite, disabling its circle collider and switching off its
 * fuse, each step skipped when its object or component is absent; the fuse reference goes through
 * the remapping.
 */
#include "game/hero/BombFreeze.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void BombFreeze::SetFreeze() {
    engine::GameObject& self = gameObject();
    if (auto* look = self.GetComponent<engine::SpriteRenderer>())
        look->sprite = freeze;
    if (auto* collider = self.GetComponent<engine::CircleCollider2D>())
        collider->SetEnabled(false);
    if (fuse)
        fuse->SetActive(false);
}

void BombFreeze::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(fuse);
}

} // namespace game
