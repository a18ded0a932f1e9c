/*
 * Moves an object by chaining tweens: when one leg completes, its callback calls NextPath, which
 * picks the next waypoint and starts the next leg. indexPath and the single handle tMove carry the
 * state between legs.
 */
#include "game/items/MoveItems.h"

#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace game {

void MoveItems::RegisterOperations(engine::Operations& ops) {
    ops.Add<MoveItems>("StopMove", &MoveItems::StopMove);
}

void MoveItems::Start() {
    if (!listPath.empty())
        NextPath();
}

void MoveItems::NextPath() {
    // Counting up before use skips entry 0 at first: three looping waypoints are visited as 1, 2,
    // 0, 1.
    indexPath += 1;
    if (indexPath >= static_cast<int>(listPath.size())) {
        if (!isLoop)
            return; // rests at the last waypoint
        indexPath = 0;
    }
    tMove.Kill();
    const MovePath& leg = listPath[static_cast<std::size_t>(indexPath)];
    if (!leg.target)
        return; // a waypoint without an object ends the path where the object is
    tMove = scene()
                .System<engine::Tweens>()
                .Move(sceneObject(), leg.target->transform().position(), leg.time)
                .OnComplete([this] { NextPath(); });
}

void MoveItems::StopMove() {
    tMove.Kill();
}

// The completion callback holds this, so the tween must not outlive the component.
void MoveItems::OnDestroy() {
    tMove.Kill();
}

void MoveItems::RemapReferences(const engine::ReferenceMap& map) {
    for (MovePath& leg : listPath)
        map.Remap(leg.target);
}

} // namespace game
