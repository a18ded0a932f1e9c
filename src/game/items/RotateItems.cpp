/*
 * Starts one endless rotation tween and keeps its handle, so that StopMove or the component's
 * destruction can end it.
 */
#include "game/items/RotateItems.h"

#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace game {

void RotateItems::RegisterOperations(engine::Operations& ops) {
    ops.Add<RotateItems>("StopMove", &RotateItems::StopMove);
}

void RotateItems::Start() {
    RotateMe();
}

void RotateItems::RotateMe() {
    // Incremental loops continue from the last angle, 0 to 180 to 360, without snapping back;
    // linear easing keeps the speed even across the joins.
    tRotate = scene()
                  .System<engine::Tweens>()
                  .Rotate(sceneObject(), 180.0f, time)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(-1, engine::LoopType::Incremental);
}

void RotateItems::StopMove() {
    tRotate.Kill();
}

void RotateItems::OnDestroy() {
    tRotate.Kill();
}

} // namespace game
