#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// The score board's coin shower: while it runs, one idle coin starts falling every 0.05 s. A
// coin plays its fall when it is switched on and switches itself off at its end, which makes
// it free to drop again.
class CoinDrop : public engine::Component {
public:
    std::vector<engine::SceneObject*> listCoins;

    static void RegisterOperations(engine::Operations& ops);

    void Update() override;

    // Every coin back to idle, and the shower on.
    void CallStart();
    // No new coins; the falling ones finish their fall.
    void CallStop();

    bool running() const { return isStart; }

private:
    bool isStart = false;
    float speed = 0.05f; // seconds between two drops
    float countTime = 0;
};

} // namespace game
