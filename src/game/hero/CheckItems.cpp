/*
 * Passes a contact on to the hero's own CheckItems, and ignores it while myPlayer is null.
 */
#include "game/hero/CheckItems.h"

#include "engine/core/SceneObject.h"
#include "game/hero/PlayerManager.h"

namespace game {

void CheckItems::OnContactBegin(engine::Collider& col) {
    if (myPlayer)
        myPlayer->CheckItems(col);
}

void CheckItems::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myPlayer);
}

} // namespace game
