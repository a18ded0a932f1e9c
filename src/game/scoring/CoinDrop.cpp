/*
 * Switches on one random idle coin at a time, at a fixed interval, while the shower runs.
 * CallStart and CallStop, which can also be called by name, set the flag that Update tests. A
 * coin's own active flag tells whether it is idle, so no second record has to be kept in step.
 */
#include "game/scoring/CoinDrop.h"

#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace game {

void CoinDrop::RegisterOperations(engine::Operations& ops) {
    ops.Add<CoinDrop>("CallStart", &CoinDrop::CallStart);
    ops.Add<CoinDrop>("CallStop", &CoinDrop::CallStop);
}

void CoinDrop::CallStart() {
    for (engine::SceneObject* coin : listCoins)
        if (coin)
            coin->SetActive(false);
    countTime = 0;
    isStart = true;
}

void CoinDrop::CallStop() {
    isStart = false;
}

void CoinDrop::Update() {
    if (!isStart)
        return;
    countTime += scene().time.frameTime();
    if (countTime < speed)
        return;
    // Time beyond the interval is dropped, so a 0.12 s frame still starts one coin, not two.
    countTime = 0;
    std::vector<engine::SceneObject*> idle;
    for (engine::SceneObject* coin : listCoins)
        if (coin && !coin->IsActiveSelf())
            idle.push_back(coin);
    if (idle.empty())
        return;
    const int pick = scene().random.Range(0, static_cast<int>(idle.size()));
    idle[static_cast<std::size_t>(pick)]->SetActive(true);
}

} // namespace game
