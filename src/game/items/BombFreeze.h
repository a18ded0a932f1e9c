#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteId.h"

namespace engine {
class SceneObject;
}

namespace game {

// A bomb that the extinguisher can defuse: it then looks frozen, has no fuse and can no longer
// be touched, so it stays in the level harmless.
class BombFreeze : public engine::Component {
public:
    engine::SpriteId freeze;
    engine::SceneObject* fuse = nullptr;

    void SetFreeze();
    // The defusing is reachable by name for scripts and the runner.
    static void RegisterOperations(engine::Operations& ops);
    void RemapReferences(const engine::ReferenceMap& map) override;
};

} // namespace game
