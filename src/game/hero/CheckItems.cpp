#include "game/hero/CheckItems.h"

#include "engine/core/GameObject.h"
#include "game/hero/PlayerManager.h"

namespace game {

void CheckItems::OnTriggerEnter2D(engine::Collider2D& col) {
    if (myPlayer)
        myPlayer->CheckItems(col);
}

void CheckItems::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myPlayer);
}

} // namespace game
