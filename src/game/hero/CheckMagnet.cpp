/*
 * Passes a contact on to the hero's own CheckMagnet, and ignores it while myPlayer is null.
 */
#include "game/hero/CheckMagnet.h"

#include "engine/core/SceneObject.h"
#include "game/hero/PlayerManager.h"

namespace game {

void CheckMagnet::OnContactBegin(engine::Collider& col) {
    if (myPlayer)
        myPlayer->CheckMagnet(col);
}

void CheckMagnet::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myPlayer);
}

} // namespace game
