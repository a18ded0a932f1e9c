#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <vector>

namespace app {

// Calls the runner's tools at the end of every frame (after the game's own late systems, before
// the frame's destroy queue), however the frame was run: by the runner, the bot, a replay or the
// script runner. Create it once the scene is built, so that it comes after the game's systems.
class FrameHooks : public engine::SceneSystem {
public:
    using Hook = std::function<void()>;

    explicit FrameHooks(engine::Scene&) {}
    Phase phase() const override { return Phase::Late; }
    void Step(engine::Scene&, float) override;

    // In the order added. A hook may throw RunStop to end the run at this frame. Returns an id
    // for Remove.
    int Add(Hook hook);
    void Remove(int id);

private:
    std::vector<std::pair<int, Hook>> hooks_;
    int nextId_ = 1;
};

} // namespace app
