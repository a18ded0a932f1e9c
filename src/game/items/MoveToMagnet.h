#pragma once

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

// Added by the magnet to a coin it caught: draws the coin straight to the hero. The hero's own
// trigger normally collects it on the way; one that gets to the centre uncollected vanishes.
class MoveToMagnet : public engine::Component {
public:
    engine::SceneObject* myMagnet = nullptr;

    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    float speedMove = 10;   // world units per second
    float radiusEnd = 0.1f; // the pull ends this close to the centre
};

} // namespace game
