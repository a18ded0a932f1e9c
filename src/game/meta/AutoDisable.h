#pragma once

#include "engine/core/Component.h"

namespace game {

// Switches its own object off `timeSet` seconds of game time after each activation (0: never).
// It also carries the hook that ends a building effect: the effect's clip calls
// PlayFinishBuilding at its end, which plays the finish sound on the object's own sound source
// and lets the building screen check whether the location is complete.
class AutoDisable : public engine::Component {
public:
    float timeSet = 0;

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void OnActivated() override;
    void OnDeactivated() override;

    void DisableMe();
    void PlayFinishBuilding();
};

} // namespace game
