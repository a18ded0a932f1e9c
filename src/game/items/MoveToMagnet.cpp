/*
 * Each frame pulls the object a step toward the magnet; within radiusEnd it switches the object
 * off and removes the component.
 */
#include "game/items/MoveToMagnet.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <cmath>

namespace game {

void MoveToMagnet::Update() {
    engine::SceneObject& self = sceneObject();
    // Without a magnet there is nothing to pull toward: the coin stays where it is.
    if (!myMagnet || myMagnet->destroyed()) {
        scene().Destroy(*this);
        return;
    }
    const engine::Vec3 from = self.transform().position();
    const engine::Vec3 gap = myMagnet->transform().position() - from;
    const float distance = std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z);
    if (distance <= radiusEnd) {
        scene().Destroy(*this);
        self.SetActive(false);
        return;
    }
    // The step is cut to the remaining distance, so the object cannot overshoot. At speed 10 a
    // frame of 0.02 s gives 0.2 units; with 0.15 left it lands exactly on the magnet.
    const float step = speedMove * scene().time.frameTime();
    self.transform().SetPosition(step >= distance ? from + gap : from + gap * (step / distance));
}

void MoveToMagnet::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myMagnet);
}

} // namespace game
