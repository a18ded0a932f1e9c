#include "game/GameOperations.h"

#include "game/flow/GameManager.h"
#include "game/hero/MoveItems.h"
#include "game/hero/RotateItems.h"
#include "game/scoring/EffectUpScore.h"

namespace game {

void RegisterGameOperations() {
    GameManager::RegisterOperations();
    MoveItems::RegisterOperations();
    RotateItems::RegisterOperations();
    EffectUpScore::RegisterOperations();
}

} // namespace game
