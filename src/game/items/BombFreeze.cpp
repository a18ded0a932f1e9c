/*
 * Defuses a bomb in place by swapping its sprite, disabling its circle collider and hiding its
 * fuse, skipping whichever is absent.
 */
#include "game/items/BombFreeze.h"

#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void BombFreeze::RegisterOperations(engine::Operations& ops) {
    ops.Add<BombFreeze>("SetFreeze", &BombFreeze::SetFreeze);
}

void BombFreeze::SetFreeze() {
    engine::SceneObject& self = sceneObject();
    if (auto* look = self.GetComponent<engine::SpriteRenderer>())
        look->SetSprite(freeze);
    // HitBomb leaves the defused bomb active, so a collider left on could give the hero another
    // jump.
    if (auto* collider = self.GetComponent<engine::CircleCollider>())
        collider->SetEnabled(false);
    if (fuse)
        fuse->SetActive(false);
}

// Keeps a copied bomb from hiding the original's fuse.
void BombFreeze::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(fuse);
}

} // namespace game
