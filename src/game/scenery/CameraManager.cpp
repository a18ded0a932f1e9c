/*
 * Eases the camera's y toward a follower's height plus a stored offset and leaves x and z as they
 * are. OnCreate records the start position and takes the offset through SetFollow. Update then
 * uses that offset each frame, while ResetCamera jumps back to the recorded start without changing
 * the offset or the follow flag.
 */
#include "game/scenery/CameraManager.h"

#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayerManager.h"

#include <algorithm>

namespace game {

namespace {

constexpr float kSpeedNear = 10;
constexpr float kSpeedFlying = 5;

bool RunStarted() {
    const GameManager* hub = GameManager::instance;
    return hub && hub->myPlayer && hub->myPlayer->IsStartGame();
}

} // namespace

void CameraManager::RegisterOperations(engine::Operations& ops) {
    ops.Add<CameraManager>("ResetCamera", &CameraManager::ResetCamera);
}

void CameraManager::OnCreate() {
    originPoint = transform().position();
    SetFollow(true);
}

// The offset is retaken on each call, even with false, so the gap at that moment becomes the one
// to keep.
void CameraManager::SetFollow(bool value) {
    isFollow = value;
    if (follower)
        offsetPoint = transform().position().y - follower->transform().position().y;
}

void CameraManager::ResetCamera() {
    transform().SetPosition(originPoint);
}

void CameraManager::Update() {
    if (!isFollow || !follower)
        return;
    const float height = follower->transform().position().y;
    speedFloow = kSpeedNear;
    float lowering = 0;
    if (RunStarted() && height >= offsetFlying) {
        speedFloow = kSpeedFlying;
        lowering = offsetFlying;
    }
    const engine::Vec3 at = transform().position();
    const engine::Vec3 target{at.x, height + offsetPoint - lowering, at.z};
    // This is the share of the remaining gap covered in this frame, capped at 1 so a long frame
    // cannot overshoot. At speed 10, a 0.02 s frame covers 0.2 of it.
    const float t = std::min(speedFloow * scene().time.frameTime(), 1.0f);
    // A whole step lands exactly on the target, not a rounding error short of it.
    transform().SetPosition(t >= 1 ? target
                                   : engine::Vec3{at.x, engine::Lerp(at.y, target.y, t), at.z});
}

void CameraManager::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(follower);
}

} // namespace game
