/*
 * Passes the named operation "ChangeIconLevel" on to the score board's ChangeNewIcon, and does
 * nothing when no board is set.
 */
#include "game/scoring/ChangeLineIcon.h"

#include "engine/core/Operations.h"
#include "game/scoring/ScoreBoardManager.h"

namespace game {

void ChangeLineIcon::RegisterOperations(engine::Operations& ops) {
    ops.Add<ChangeLineIcon>("ChangeIconLevel", &ChangeLineIcon::ChangeIconLevel);
}

void ChangeLineIcon::ChangeIconLevel() {
    if (myScoreManager)
        myScoreManager->ChangeNewIcon();
}

} // namespace game
