#pragma once

#include "engine/core/Component.h"

namespace game {

class PlayerManager;

// Sits on the magnet's zone and hands the coins that enter it to the hero, which pulls them in.
class CheckMagnet : public engine::Component {
public:
    PlayerManager* myPlayer = nullptr;

    void OnContactBegin(engine::Collider& col) override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

} // namespace game
