#pragma once

#include "engine/core/Component.h"

namespace game {

class PlayerManager;

// Sits on the hero's trigger object, which is not the hero's own, and hands every contact that
// begins there to the hero.
class CheckItems : public engine::Component {
public:
    PlayerManager* myPlayer = nullptr;

    void OnContactBegin(engine::Collider& col) override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

} // namespace game
