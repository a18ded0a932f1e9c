#include "game/GameOperations.h"

#include "game/flow/GameManager.h"
#include "game/hero/MoveItems.h"
#include "game/hero/RotateItems.h"

namespace game {

void RegisterGameOperations() {
    GameManager::RegisterOperations();
    MoveItems::RegisterOperations();
    RotateItems::RegisterOperations();
}

} // namespace game
