/*
 * Decides on each update whether the tap hint should be up, and switches it only when that
 * changes. Waiting asks the hub's hero and the listed boxes, and ButTapHint passes a tap on the
 * hint to the same hero.
 */
#include "game/widgets/TapHint.h"

#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayerManager.h"
#include "game/widgets/PlayListSprites.h"

namespace game {

void TapHint::RegisterOperations(engine::Operations& ops) {
    ops.Add<TapHint>("ButTapHint", &TapHint::ButTapHint);
}

PlayerManager* TapHint::Hero() {
    return GameManager::instance ? GameManager::instance->myPlayer : nullptr;
}

bool TapHint::Waiting() const {
    const PlayerManager* hero = Hero();
    if (!hero || hero->isStartGame || hero->isDeath || hero->isGameOver)
        return false;
    for (const engine::SceneObject* box : listBoxes)
        if (box && box->IsActive())
            return false;
    return true;
}

void TapHint::Update() {
    const bool show = Waiting();
    // Stopping here when nothing changed lets the flip-book run; otherwise it would restart on
    // each update while the hint is up.
    if (!hint || hint->IsActiveSelf() == show)
        return;
    hint->SetActive(show);
    if (auto* book = hint->GetComponent<PlayListSprites>(); book && show)
        book->ReStart();
}

void TapHint::ButTapHint() {
    if (PlayerManager* hero = Hero())
        hero->TapFirstJump();
}

void TapHint::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(hint);
    for (engine::SceneObject*& box : listBoxes)
        map.Remap(box);
}

} // namespace game
