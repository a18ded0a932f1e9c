/*
 * Hands the caller's operations table to the game's component table to fill.
 */
#include "game/GameOperations.h"

#include "game/content/ComponentTable.h"

namespace game {

void RegisterGameOperations(engine::Operations& operations) {
    GameComponents()->RegisterOperations(operations);
}

} // namespace game
