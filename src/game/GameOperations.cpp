#include "game/GameOperations.h"

#include "engine/core/Operations.h"
#include "game/ads/AdController.h"
#include "game/flow/GameManager.h"
#include "game/hero/ClotheManager.h"
#include "game/hero/PlayerManager.h"
#include "game/items/BombFreeze.h"
#include "game/items/MoveItems.h"
#include "game/items/RotateItems.h"
#include "game/scenery/CameraManager.h"
#include "game/scoring/EffectUpScore.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/PauseMenu.h"
#include "game/widgets/PlayListSprites.h"
#include "game/widgets/TapHint.h"

namespace game {

void RegisterGameOperations() {
    GameManager::RegisterOperations();
    MoveItems::RegisterOperations();
    PlayerManager::RegisterOperations();
    ClotheManager::RegisterOperations();
    CameraManager::RegisterOperations();
    RotateItems::RegisterOperations();
    EffectUpScore::RegisterOperations();
    ButtonAudio::RegisterOperations();
    PlayListSprites::RegisterOperations();
    PauseMenu::RegisterOperations();
    TapHint::RegisterOperations();
    AdController::RegisterOperations();
    // The continue and the defusing are reachable by name for scripts and the runner.
    auto& ops = engine::Operations::Global();
    ops.Add<PlayerManager>("SaveMe", &PlayerManager::SaveMe);
    ops.Add<BombFreeze>("SetFreeze", &BombFreeze::SetFreeze);
}

} // namespace game
