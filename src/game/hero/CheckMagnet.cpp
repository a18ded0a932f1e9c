#include "game/hero/CheckMagnet.h"

#include "engine/core/GameObject.h"
#include "game/hero/PlayerManager.h"

namespace game {

void CheckMagnet::OnTriggerEnter2D(engine::Collider2D& col) {
    if (myPlayer)
        myPlayer->CheckMagnet(col);
}

void CheckMagnet::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myPlayer);
}

} // namespace game
