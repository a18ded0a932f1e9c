#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/items/MovePath.h"

#include <vector>

namespace game {

// Carries its object along waypoints, one tween per leg. Entry 0 marks the start, so the first
// leg goes to entry 1; a looping path comes back to entry 0 and starts over.
class MoveItems : public engine::Component {
public:
    std::vector<MovePath> listPath;
    bool isLoop = true;
    int indexPath = 0;
    engine::Tween tMove;

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    void NextPath();
    void StopMove();
};

} // namespace game
